#include "programs/panel/panel_options.h"

#include "input/command_name.h"
#include "input/decimal_number.h"
#include "input/option_value.h"

std::string PanelCommandName(const char* argv0) { return CommandName(argv0, "panel"); }

std::string PanelUsage(const std::string& command)
{
    return "usage: " + command + " HOST PORT\n" + "       " + command + " --message TEXT\n"
           + "       " + command + " --help | --version\n";
}

const char* const PANEL_HELP =
    "Shows a game beside its board windows: the players, whose move it is, the\n"
    "moves as a scoresheet, the ending, the clocks, the connection, the\n"
    "spectators and where the game is kept, read from the events feed of the\n"
    "game's referee at HOST on PORT. It tries to connect for 30 s while the\n"
    "feed is not up yet, and once the feed ends it keeps showing the game as\n"
    "it ended. A line of the feed it cannot read is reported on standard error\n"
    "and skipped.\n"
    "  --message TEXT  show TEXT in a message window, and end when it is closed\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

bool ParsePanelOptions(int argc, const char* const* argv, CPanelOptions& options,
                       std::string& error)
{
    CPanelOptions parsed;
    const std::string me = PanelCommandName(argc > 0 ? argv[0] : nullptr) + ": ";
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        options = parsed;
        options.help = true;
        return true;
    }
    if (argc == 2 && first == "--version") {
        options = parsed;
        options.version = true;
        return true;
    }
    if (first == "--message") {
        int at = 1;
        if (!COptionValues(argc, argv, me).Named(at, "a text", parsed.messageText, error))
            return false;
        if (argc > 3) {
            error = me + "unexpected argument \"" + argv[3] + "\"";
            return false;
        }
        parsed.message = true;
        options = parsed;
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.compare(0, 2, "--") == 0) {
            error = me + "unknown option " + arg;
            return false;
        }
    }
    if (argc != 3) {
        error = me
                + (argc < 3 ? "say HOST and PORT"
                            : "unexpected argument \"" + std::string(argv[3]) + "\"");
        return false;
    }
    parsed.host = argv[1];
    if (parsed.host.empty()) {
        error = me + "HOST is empty";
        return false;
    }
    if (!ReadDecimalInt(argv[2], 1, 65535, parsed.port)) {
        error = me + "PORT must be a number from 1 to 65535, not \"" + argv[2] + "\"";
        return false;
    }
    options = parsed;
    return true;
}
