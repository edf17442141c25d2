// panel: the game panel, a window beside the board windows that shows what
// they cannot say, read from the events feed of the game's referee.
#include <string>

#include "command_line/program_main.h"
#include "input/command_name.h"
#include "programs/panel/panel_app.h"
#include "programs/panel/panel_options.h"

int main(int argc, char** argv)
{
    const std::string command = CommandName(argc > 0 ? argv[0] : nullptr, PANEL_NAME);
    return ProgramMain(
        argc, argv, PANEL_NAME, PanelHelp, DescribePanelLine, [&](const CPanelOptions& options) {
            if (options.newGame)
                return RunNewGame(options, command);
            return options.messageText.empty() ? RunPanel(options, command)
                                               : RunMessage(options.messageText, command);
        });
}
