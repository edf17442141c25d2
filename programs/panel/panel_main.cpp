// panel: the game panel, a window beside the board windows that shows what
// they cannot say, read from the events feed of the game's referee.
#include <string>

#include "command_line/program_main.h"
#include "input/command_name.h"
#include "programs/panel/panel_app.h"
#include "programs/panel/panel_options.h"
#include "sanitizer/thread_sanitizer.h"

#if THREAD_SANITIZER
// The panel's threads are the toolkit's (GLib's, fontconfig's, the GL
// driver's), none of them instrumented: ThreadSanitizer reports races it
// cannot see the synchronization of, in code that is not ours, and a
// ThreadSanitizer build's panel reports none. The panel's own code runs on
// the main loop's thread alone.
extern "C" const char* __tsan_default_options() { return "report_bugs=0"; }
#endif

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
