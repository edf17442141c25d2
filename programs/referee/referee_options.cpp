#include "programs/referee/referee_options.h"

#include "input/command_name.h"
#include "input/decimal_number.h"
#include "input/option_value.h"

std::string RefereeCommandName(const char* argv0) { return CommandName(argv0, "referee"); }

std::string RefereeUsage(const std::string& command)
{
    return "usage: " + command
           + " LISTEN_PORT SERVER_HOST SERVER_PORT [--pgn FILE] [--watch WATCH_PORT]\n"
             "       "
           + std::string(command.size(), ' ')
           + " [--max-spectators N]\n"
             "       "
           + command + " --help | --version\n";
}

const char* const REFEREE_HELP =
    "Stands between a game's server and its client: connects to the server\n"
    "waiting at SERVER_HOST on SERVER_PORT as its client would, waits for the\n"
    "client on LISTEN_PORT and relays every byte of the game between them,\n"
    "unchanged. It prints the scoresheet as the game goes: each move numbered,\n"
    "each ending announced, a move the rules refuse named. When a side leaves,\n"
    "the other is told after the last bytes; it ends once both have gone.\n"
    "  --pgn FILE          keep the record of the game in FILE (PGN), rewritten\n"
    "                      as moves come, at most every 50 ms\n"
    "  --watch WATCH_PORT  let spectators watch the game on WATCH_PORT, at most 8\n"
    "                      from one address\n"
    "  --max-spectators N  seat up to N spectators (1 to 1024; 64 by default)\n"
    "  --help              show this text\n"
    "  --version           show the version\n";

bool ParseRefereeOptions(int argc, const char* const* argv, CRefereeOptions& options,
                         std::string& error)
{
    CRefereeOptions parsed;
    const std::string me = RefereeCommandName(argc > 0 ? argv[0] : nullptr) + ": ";
    const COptionValues values(argc, argv, me);
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        options = parsed;
        options.help = true;
        return true;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        options = parsed;
        options.version = true;
        return true;
    }
    std::string positional[3];
    int positionals = 0;
    // Each option once, with its value.
    std::string given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.compare(0, 2, "--") != 0) {
            if (positionals == 3) {
                error = me + "unexpected argument \"" + arg + "\"";
                return false;
            }
            positional[positionals++] = arg;
            continue;
        }
        if (arg != "--pgn" && arg != "--watch" && arg != "--max-spectators") {
            error = me + "unknown option " + arg;
            return false;
        }
        if (given.find(" " + arg + " ") != std::string::npos) {
            error = me + "" + arg + " is given twice";
            return false;
        }
        given += " " + arg + " ";
        int seats = 0;
        bool read;
        if (arg == "--pgn") {
            read = values.Named(i, "a file name", parsed.pgnPath, error);
        } else if (arg == "--watch") {
            read = values.Number(i, "a port", 1, 65535, parsed.watchPort, error);
        } else {
            read = values.Number(i, "a number of spectators", 1, (int)CSeats::MOST, seats, error);
            parsed.maxSpectators = (size_t)seats;
        }
        if (!read)
            return false;
    }
    if (positionals < 3) {
        error = me + "say LISTEN_PORT, SERVER_HOST and SERVER_PORT";
        return false;
    }
    if (!ReadDecimalInt(positional[0], 1, 65535, parsed.listenPort)) {
        error = me + "LISTEN_PORT must be a number from 1 to 65535, not \"" + positional[0] + "\"";
        return false;
    }
    if (positional[1].empty()) {
        error = me + "SERVER_HOST is empty";
        return false;
    }
    parsed.serverHost = positional[1];
    if (!ReadDecimalInt(positional[2], 1, 65535, parsed.serverPort)) {
        error = me + "SERVER_PORT must be a number from 1 to 65535, not \"" + positional[2] + "\"";
        return false;
    }
    if (parsed.watchPort == parsed.listenPort) {
        error = me + "the spectator port must differ from LISTEN_PORT";
        return false;
    }
    options = parsed;
    return true;
}
