/*
 * Takes the client or the server from its command line to the GLUT loop. The information arguments
 * are answered first; then the terminal dialogue gives the port, and for the client the address,
 * and the connection is made before any window opens. On the way the globals the game works with
 * are set: colour, role and stream first, then the window manager and the windows. Network and
 * texture errors raised in these steps are caught in RunProgram, which ends the program with their
 * text.
 */
#include "programs/startup.h"

#include <GL/glut.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include "board_view/section_board.h"
#include "board_view/texture.h"
#include "chess/board.h"
#include "chess/fatal_error.h"
#include "input/bounded_word.h"
#include "input/decimal_number.h"
#include "net/client_stream.h"
#include "net/net_exception.h"
#include "net/net_stream.h"
#include "net/server_stream.h"
#include "window/display_loss.h"
#include "window/gl_driver.h"
#include "programs/main_win.h"
#include "programs/message_pump.h"
#include "programs/network_failure.h"
#include "programs/standard_streams.h"
#include "programs/start_up_win.h"
#include "window/window_manager.h"

// Leaves port as it was when it returns false.
bool ReadPort(std::istream& in, int& port)
{
    // A cut word is refused, because the digits kept would make another number than the one typed.
    CBoundedWord word;
    if (!ReadBoundedWord(in, word) || word.cut)
        return false;
    // Ports above 65535 are kept, since the stream uses their low 16 bits.
    // Low 16 bits of 0 are refused: the server would listen on a port of the
    // system's choice that nobody is told, and the client would try port 0.
    long value = 0;
    // 70000 is accepted and stands for port 4464 (70000 - 65536), while 0, 65536 and 131072 are
    // refused. The bound of INT_MAX keeps the cast below exact.
    if (!ReadDecimal(word.text, 0, INT_MAX, value) || (value & 0xFFFF) == 0)
        return false;
    port = (int)value;
    return true;
}

namespace {

[[noreturn]] void ExitInvalidPort() { ExitOnNetworkFailure("Invalid port number."); }

const char* ProgramName(ProgramRole programRole)
{
    return programRole == ProgramRole::Client ? "client" : "server";
}

void PrintHelp(ProgramRole programRole)
{
    const char* name = ProgramName(programRole);
    std::cout << "usage: " << name << " [--help | --version]\n";
    if (programRole == ProgramRole::Client)
        std::cout << "Plays black in a chess game for two players over TCP: connects to the\n"
                     "server program of the white player, then opens the game window.\n"
                     "It takes no arguments: it asks on the terminal for the server's IPv4\n"
                     "address or host name and for its port.\n";
    else
        std::cout << "Plays white in a chess game for two players over TCP: waits on a port\n"
                     "for the client program of the black player, then opens the game window.\n"
                     "It takes no arguments: it asks on the terminal for the port to listen on.\n";
    std::cout << "The images are read from images/ in the working folder.\n"
                 "  --help     print this text and end\n"
                 "  --version  print the program's name and version and end\n"
              << std::flush;
}

// The two arguments answered before anything else; true when argv is one.
bool AnswerInformationArgument(ProgramRole programRole, int argc, char** argv)
{
    // With no argument, or more than one, the program starts as usual, as it does after a single
    // argument that is neither of the two.
    if (argc != 2)
        return false;
    const std::string argument = argv[1];
    if (argument == "--help") {
        PrintHelp(programRole);
        return true;
    }
    if (argument == "--version") {
        std::cout << ProgramName(programRole) << " (Velmora chess) " << PROJECT_VERSION
                  << std::endl;
        return true;
    }
    return false;
}

// Dialogue, stream and connection; returns when the peer is connected.
void Connect(ProgramRole programRole)
{
    bool client = programRole == ProgramRole::Client;
    std::string address;
    int port = 0;
    if (client) {
        std::cout << "Entrez le IP auquel se connecter:" << std::endl;
        CBoundedWord word;
        ReadBoundedWord(std::cin, word);
        // A cut word is no host name: it fails to resolve, and is shown as kept.
        address = word.text;
        std::cout << "Entrez le port auquel se connecter: " << std::flush;
    } else {
        std::cout << "Entrez le port a ecouter: " << std::flush;
    }
    // Past this check the low 16 bits of port are not 0, which the streams made below count on.
    if (!ReadPort(std::cin, port))
        ExitInvalidPort();

    // The side that listens plays white and the side that connects plays black, so the two
    // programs cannot claim the same colour.
    localColour = client ? COLOUR_BLACK : COLOUR_WHITE;
    role = client ? "CLIENT" : "SERVEUR";
    if (client)
        netStream = new CClientStream(port, "");
    else
        netStream = new CServerStream(port);
    // Shown before Open, which returns only once the peer is connected: the white player can read
    // the address to pass on while the server waits.
    std::cout << "Je suis \"" << netStream->localName << "\" a " << netStream->localAddress
              << "\n\n"
              << std::flush;
    // The client must know whom to call before Open. The server cannot know its peer yet, so the
    // name is printed after Open for both.
    if (client)
        netStream->peer = address;
    netStream->Open();
    std::cout << (client ? "Connection a " : "Connection recu de ") << netStream->peer << "\n\n"
              << std::flush;
}

void OpenWindows(int& argc, char** argv)
{
    // Has to come before the other GLUT calls. It takes the options it knows out of argv and
    // lowers argc, hence the reference.
    glutInit(&argc, argv);
    // Replaces whatever handler GLUT may have set; before the waker's thread.
    EndProcessOnDisplayLoss();
    // Applies to windows created from here on, so it precedes them all.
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
    // Comes before any socket is opened: a new descriptor takes the lowest free number, so with
    // standard output closed the connection could become descriptor 1 and receive the printed
    // text.
    OpenClosedStandardStreams();
    // Answered before the dialogue and GLUT, so neither a peer nor a display is needed.
    if (AnswerInformationArgument(programRole, argc, argv))
        return 0;
    try {
        // The order matters. Connect waits on the terminal and then on the peer, so no window
        // stands frozen meanwhile; receiving starts once the windows exist; the loop comes last,
        // since it takes over the thread.
        RunOrExitOnFatal([&] {
            Connect(programRole);
            OpenWindows(argc, argv);
            StartReceiving();
            glutMainLoop();
        });
    } catch (const CNetworkException& error) {
        ExitOnNetworkFailure(error.message);
    } catch (const CTextureError& error) {
        // A texture that fails to load ends the program as other fatal errors do; the line end is
        // added to its text here.
        ExitOnFatal(CFatalError(std::string(error.what()) + "\n"));
    }
    return 0;
}
