// panel: the game panel, a window beside the board windows that shows what
// they cannot say, read from the events feed of the game's referee.
#include <string>

#include "command_line/program_main.h"
#include "programs/panel/panel_app.h"
#include "programs/panel/panel_options.h"

int main(int argc, char** argv)
{
    const std::string command = PanelCommandName(argc > 0 ? argv[0] : nullptr);
    CProgramTexts texts;
    texts.usage = PanelUsage(command);
    texts.help = texts.usage + PANEL_HELP;
    texts.version = command + " " + PROJECT_VERSION;
    return ProgramMain(argc, argv, texts, ParsePanelOptions, [&](const CPanelOptions& options) {
        return options.message ? RunMessage(options.messageText, command)
                               : RunPanel(options, command);
    });
}
