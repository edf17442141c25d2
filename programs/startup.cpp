#include "programs/startup.h"

#include <GL/glut.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>

#include "board_view/section_board.h"
#include "board_view/texture.h"
#include "chess/board.h"
#include "chess/fatal_error.h"
#include "net/client_stream.h"
#include "net/net_exception.h"
#include "net/net_stream.h"
#include "net/server_stream.h"
#include "window/gl_driver.h"
#include "programs/main_win.h"
#include "programs/message_pump.h"
#include "programs/network_failure.h"
#include "programs/start_up_win.h"
#include "programs/watch_arguments.h"
#include "window/window_manager.h"

bool ReadPort(std::istream& in, int& port)
{
    std::string word;
    if (!(in >> word))
        return false;
    // The whole word must be a decimal number that fits an int; ports above
    // 65535 are kept, since the stream uses their low 16 bits. Low 16 bits of
    // 0 are refused: the server would listen on a port of the system's choice
    // that nobody is told, and the client would try port 0.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX
        || (value & 0xFFFF) == 0)
        return false;
    port = (int)value;
    return true;
}

namespace {

[[noreturn]] void ExitInvalidPort()
{
    std::cout << "Invalid port number." << std::endl;
    exit(1);
}

// What sets the programs apart.
struct CRoleTraits {
    int colour;        // localColour: whose pieces the local player moves
    const char* text;  // role, drawn in the main window
    bool connects;     // the connecting end; otherwise the listening one
};

CRoleTraits TraitsOf(ProgramRole programRole)
{
    switch (programRole) {
    case ProgramRole::Server:
        return {COLOUR_WHITE, "SERVEUR", false};
    case ProgramRole::Client:
        return {COLOUR_BLACK, "CLIENT", true};
    case ProgramRole::Spectator:
        return {COLOUR_NONE, "SPECTATEUR", true};
    }
    std::abort();
}

// Where to connect or listen.
struct CConnectionTarget {
    std::string address;  // the connecting end only
    int port = 0;
};

// The players' dialogue on the terminal.
CConnectionTarget AskTarget(bool connects)
{
    CConnectionTarget target;
    if (connects) {
        std::cout << "Entrez le IP auquel se connecter:" << std::endl;
        std::cin >> target.address;
        std::cout << "Entrez le port auquel se connecter: " << std::flush;
    } else {
        std::cout << "Entrez le port a ecouter: " << std::flush;
    }
    if (!ReadPort(std::cin, target.port))
        ExitInvalidPort();
    return target;
}

// The spectator's arguments; help, the version and bad arguments end the
// program here.
CConnectionTarget TargetFromArguments(int argc, char** argv)
{
    CWatchArguments arguments;
    std::string error;
    if (!ParseWatchArguments(argc, argv, arguments, error)) {
        std::cerr << error << "\n" << WATCH_USAGE << std::flush;
        exit(2);
    }
    if (arguments.action == CWatchArguments::Action::Help) {
        std::cout << WATCH_USAGE << WATCH_HELP << std::flush;
        exit(0);
    }
    if (arguments.action == CWatchArguments::Action::Version) {
        std::cout << "watch " << VELMORA_VERSION << std::endl;
        exit(0);
    }
    return {arguments.host, arguments.port};
}

// Dialogue or arguments, stream and connection; returns when the peer is
// connected.
void Connect(ProgramRole programRole, int argc, char** argv)
{
    const CRoleTraits traits = TraitsOf(programRole);
    const CConnectionTarget target = programRole == ProgramRole::Spectator
                                         ? TargetFromArguments(argc, argv)
                                         : AskTarget(traits.connects);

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
    netStream->Open();
    std::cout << (traits.connects ? "Connection a " : "Connection recu de ") << netStream->peer
              << "\n\n"
              << std::flush;
}

void OpenWindows(int& argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE);
    windowManager = new CWindowManager("");
    KeepGlDriversLoaded();  // the window's GL context has loaded the driver
    mainWin = new CMainWin("Main Window", -1, -1);
    startUpWin = new CStartUpWin("Welcome To Velmora", -1, -1);
    windowManager->SetCurrentWindow(mainWin);
}

}  // namespace

int RunProgram(ProgramRole programRole, int argc, char** argv)
{
    try {
        RunOrExitOnFatal([&] {
            Connect(programRole, argc, argv);
            OpenWindows(argc, argv);
            StartReceiving();
            glutMainLoop();
        });
    } catch (const CNetworkException& error) {
        ExitOnNetworkFailure(error.message);
    } catch (const CTextureError& error) {
        std::cerr << error.what() << std::endl;
        exit(1);
    }
    return 0;
}
