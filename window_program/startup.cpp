#include "window_program/startup.h"

#include <GL/glut.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include "board_view/section_board.h"
#include "board_view/texture.h"
#include "chess/board.h"
#include "chess/fatal_error.h"
#include "command_line/program_main.h"
#include "input/bounded_word.h"
#include "input/decimal_number.h"
#include "net/client_stream.h"
#include "net/ipv4_host.h"
#include "net/net_exception.h"
#include "net/net_stream.h"
#include "net/server_stream.h"
#include "sanitizer/gl_driver.h"
#include "window/display_loss.h"
#include "window/window_manager.h"
#include "window_program/dialogue_texts.h"
#include "window_program/main_win.h"
#include "window_program/message_pump.h"
#include "window_program/network_failure.h"
#include "window_program/program_line.h"
#include "window_program/standard_streams.h"
#include "window_program/start_up_win.h"
#include "window_program/window_identity.h"

bool ReadPort(std::istream& in, int& port)
{
    CBoundedWord word;
    if (!ReadBoundedWord(in, word) || word.cut)
        return false;
    // Ports above 65535 are kept, since the stream uses their low 16 bits.
    // Low 16 bits of 0 are refused: the server would listen on a port of the
    // system's choice that nobody is told, and the client would try port 0.
    long value = 0;
    if (!ReadDecimal(word.text, 0, INT_MAX, value) || (value & 0xFFFF) == 0)
        return false;
    port = (int)value;
    return true;
}

namespace {

[[noreturn]] void ExitInvalidPort() { ExitOnNetworkFailure("Invalid port number."); }

// What sets the programs apart.
struct CRoleTraits {
    const char* name;  // the program's own name
    int colour;        // localColour: whose pieces the local player moves
    const char* text;  // role, drawn in the main window
    bool connects;     // the connecting end; otherwise the listening one
    HelpText help;
    void (*describe)(CCommandLine&, CConnectionTarget&);  // its command line
};

CRoleTraits TraitsOf(ProgramRole programRole)
{
    switch (programRole) {
    case ProgramRole::kServer:
        return {"server", COLOUR_WHITE, "SERVEUR", false, ServerHelp, DescribePlayerLine};
    case ProgramRole::kClient:
        return {"client", COLOUR_BLACK, "CLIENT", true, ClientHelp, DescribePlayerLine};
    case ProgramRole::kSpectator:
        return {"watch", COLOUR_NONE, "SPECTATEUR", true, WatchHelp, DescribeWatchLine};
    }
    std::abort();
}

// The players' dialogue on the terminal.
CConnectionTarget AskTarget(bool connects)
{
    CConnectionTarget target;
    if (connects) {
        std::cout << CLIENT_HOST_PROMPT << std::endl;
        CBoundedWord word;
        ReadBoundedWord(std::cin, word);
        // A cut word is no host name: it fails to resolve, and is shown as kept.
        target.address = word.text;
        std::cout << CLIENT_PORT_PROMPT << std::flush;
    } else {
        std::cout << SERVER_PORT_PROMPT << std::flush;
    }
    if (!ReadPort(std::cin, target.port))
        ExitInvalidPort();
    return target;
}

// Dialogue (for a player; a spectator's target is given), stream and
// connection; returns when the peer is connected.
void Connect(ProgramRole programRole, const CConnectionTarget& given)
{
    const CRoleTraits traits = TraitsOf(programRole);
    const CConnectionTarget target =
        programRole == ProgramRole::kSpectator ? given : AskTarget(traits.connects);

    localColour = traits.colour;
    role = traits.text;
    if (traits.connects)
        netStream = new CClientStream(target.port, "");
    else
        netStream = new CServerStream(target.port);
    std::cout << "Je suis \"" << netStream->localName << "\" a " << netStream->localAddress
              << "\n\n"
              << std::flush;
    if (traits.connects)
        netStream->peer = target.address;
    // The spectator's window is ours; the client's texts are the game's.
    if (programRole == ProgramRole::kSpectator)
        RequireIpv4Host(target.address);
    netStream->Open();
    std::cout << (traits.connects ? "Connection a " : "Connection recu de ") << netStream->peer
              << "\n\n"
              << std::flush;
}

void OpenWindows(int& argc, char** argv)
{
    glutInit(&argc, argv);
    // Replaces whatever handler GLUT may have set; before the waker's thread.
    EndProcessOnDisplayLoss();
    glutInitDisplayMode(GLUT_DOUBLE);
    windowManager = new CWindowManager("");
    SetWindowIdentity();    // WM_CLASS, icon and owner, for desktops and the launcher
    KeepGlDriversLoaded();  // the window's GL context has loaded the driver
    mainWin = new CMainWin("Main Window", -1, -1);
    startUpWin = new CStartUpWin("Welcome To Velmora", -1, -1);
    windowManager->SetCurrentWindow(mainWin);
}

}  // namespace

int RunProgram(ProgramRole programRole, int argc, char** argv)
{
    OpenClosedStandardStreams();
    const CRoleTraits traits = TraitsOf(programRole);
    CConnectionTarget target;
    int status = 0;
    if (AnswerCommandLine(argc, argv, traits.name, traits.help, traits.describe, target, status))
        return status;
    try {
        RunOrExitOnFatal([&] {
            Connect(programRole, target);
            OpenWindows(argc, argv);
            StartReceiving();
            glutMainLoop();
        });
    } catch (const CNetworkException& error) {
        ExitOnNetworkFailure(error.message);
    } catch (const CTextureError& error) {
        ExitOnFatal(CFatalError(error.message + "\n"));
    }
    return 0;
}
