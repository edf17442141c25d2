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
#include "programs/window_identity.h"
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

// Dialogue, stream and connection; returns when the peer is connected.
void Connect(ProgramRole programRole)
{
    bool client = programRole == ProgramRole::Client;
    std::string address;
    int port = 0;
    if (client) {
        std::cout << "Entrez le IP auquel se connecter:" << std::endl;
        std::cin >> address;
        std::cout << "Entrez le port auquel se connecter: " << std::flush;
    } else {
        std::cout << "Entrez le port a ecouter: " << std::flush;
    }
    if (!ReadPort(std::cin, port))
        ExitInvalidPort();

    localColour = client ? COLOUR_BLACK : COLOUR_WHITE;
    role = client ? "CLIENT" : "SERVEUR";
    if (client)
        netStream = new CClientStream(port, "");
    else
        netStream = new CServerStream(port);
    std::cout << "Je suis \"" << netStream->localName << "\" a " << netStream->localAddress
              << "\n\n"
              << std::flush;
    if (client)
        netStream->peer = address;
    netStream->Open();
    std::cout << (client ? "Connection a " : "Connection recu de ") << netStream->peer << "\n\n"
              << std::flush;
}

void OpenWindows(int& argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE);
    windowManager = new CWindowManager("");
    SetWindowIdentity();    // WM_CLASS and the owning process, for desktops and the launcher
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
            Connect(programRole);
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
