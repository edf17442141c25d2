// velmora: starts a game of chess, the programs it takes and their windows,
// from one command (see LauncherHelp).
#include <X11/Xlib.h>
#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "command_line/program_main.h"
#include "output/bounded_output.h"
#include "output/output_stream.h"
#include "programs/launcher/child_program.h"
#include "programs/launcher/game_files.h"
#include "net/lan_addresses.h"
#include "programs/launcher/launch_options.h"
#include "programs/launcher/ports.h"
#include "programs/launcher/session.h"
#include "programs/launcher/shared_output.h"
#include "programs/launcher/window_placement.h"
#include "window_program/dialogue_texts.h"

namespace {

// How long a program may take to listen once started.
const double LISTEN_SECONDS = 20.0;
// How long the launcher looks for the windows to place, how often while
// they are missing, and how long after the first placement it places them
// again.
const double PLACE_SECONDS = 60.0;
const int PLACE_LOOK_MS = 50;
const int PLACE_AGAIN_MS = 500;

// The one-line reason there is no display to open windows on, or "".
std::string NoDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return "velmora: no display: DISPLAY is not set, and the game's windows need an X display.";
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string("velmora: cannot open the display DISPLAY=\"") + name
               + "\": the game's windows need an X display.";
    XCloseDisplay(display);
    return "";
}

class CLauncher {
public:
    explicit CLauncher(const CLaunchOptions& launch)
        : options(launch),
          data(files.DataFolder()),
          standardOutput(STDOUT_FILENO),
          standardError(STDERR_FILENO),
          sharedOutput(standardOutput),
          sharedError(standardError),
          out(sharedOutput),
          err(sharedError),
          session(SeveralPrograms(launch), sharedOutput, sharedError)
    {
    }

    int Run()
    {
        switch (options.mode) {
        case LaunchMode::kTwoWindows:
            return TwoWindows();
        case LaunchMode::kComputer:
            return Computer();
        case LaunchMode::kServer:
            return Server();
        case LaunchMode::kClient:
            return Client();
        case LaunchMode::kWatch:
            return Watch();
        case LaunchMode::kNewGame:
            return NewGame();
        }
        return 1;
    }

private:
    // A program of the game, named name in the session, with its purpose
    // (for the message when it is missing); it runs in the user's folder.
    CProgramStart Program(const std::string& name, const char* program, const char* purpose)
    {
        CProgramStart start;
        start.name = name;
        start.path = files.Program(program, purpose);
        return start;
    }

    // A program that shows a window: it runs in the data folder.
    CProgramStart Window(const std::string& name, const char* program, const char* purpose)
    {
        CProgramStart start = Program(name, program, purpose);
        start.window = true;
        start.cwd = data;
        return start;
    }

    CProgramStart ServerWindow(const std::string& name, int port)
    {
        CProgramStart start = Window(name, "server", "the white player's window");
        start.answers = std::to_string(port) + "\n";
        start.prompts = {SERVER_PORT_PROMPT};
        return start;
    }

    // host or port empty or 0: asked on the terminal, as the client does.
    CProgramStart ClientWindow(const std::string& name, const std::string& host, int port)
    {
        CProgramStart start = Window(name, "client", "the black player's window");
        start.terminalInput = true;
        if (!host.empty()) {
            start.answers += host + "\n";
            start.prompts.push_back(std::string(CLIENT_HOST_PROMPT) + "\n");
            if (port) {
                start.answers += std::to_string(port) + "\n";
                start.prompts.push_back(CLIENT_PORT_PROMPT);
                start.terminalInput = false;
            }
        }
        return start;
    }

    CProgramStart Referee(int listenPort, int serverPort, int watchPort)
    {
        CProgramStart start = Program("referee", "referee", "the referee between the players");
        start.args = {std::to_string(listenPort), "127.0.0.1", std::to_string(serverPort)};
        if (watchPort) {
            start.args.push_back("--watch");
            start.args.push_back(std::to_string(watchPort));
        }
        return start;
    }

    CProgramStart Watcher(const std::string& host, int port)
    {
        CProgramStart start = Window("watch", "watch", "the spectator's window");
        start.args = {host, std::to_string(port)};
        return start;
    }

    // Waits until the program just started listens on port; false (with
    // the launcher's status in status) when it ends or never does.
    bool Listening(int port, const std::string& name, int& status)
    {
        if (session.RunUntil([port] { return IsListening(port); }, LISTEN_SECONDS))
            return true;
        if (!session.Over())
            err << "velmora: " << name << " did not listen on port " << port << " within "
                << LISTEN_SECONDS << " s." << std::endl;
        status = session.Finish(1);
        return false;
    }

    // The referee is the default between the players; its absence is
    // reported before anything starts.
    void NeedReferee()
    {
        if (!options.noReferee && !files.Has("referee"))
            throw CLaunchError(
                "the referee program is missing: no referee next to the launcher ("
                "velmora --no-referee plays without it)");
    }

    // The display went away under the game: ends the programs, then says
    // so (unless the game was over already: the line comes after the
    // programs' last words, whose lines it would cut) and ends the
    // launcher.
    [[noreturn]] void DisplayLost(const std::string& line)
    {
        const bool normalEnd = session.EndedNormally();
        const int status = session.Finish(1);
        out.flush();
        err.flush();
        if (!normalEnd)
            sharedError.Write(line);
        sharedOutput.PassAll();
        sharedError.PassAll();
        standardOutput.Close(CBoundedOutput::CLOSING_MS);
        standardError.Close(CBoundedOutput::CLOSING_MS);
        std::exit(status);
    }

    int RunPlaced()
    {
        using Clock = std::chrono::steady_clock;
        CWindowPlacer placer(session.WindowProcesses(),
                             [this](const std::string& line) { DisplayLost(line); });
        // Placed once when all are there, and once more a moment later in
        // case a window was still being set up; then the launcher sleeps
        // until something happens.
        const Clock::time_point giveUp = Clock::now()
                                         + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(PLACE_SECONDS));
        Clock::time_point placedAt;
        int placements = 0;
        const auto place = [&] {
            const Clock::time_point now = Clock::now();
            if (placements >= 2 || now > giveUp)
                return -1;
            if (placements == 1) {
                const auto since =
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - placedAt);
                if (since.count() < PLACE_AGAIN_MS)
                    return PLACE_AGAIN_MS - (int)since.count();
            }
            if (!placer.TryPlace())
                return PLACE_LOOK_MS;
            placedAt = now;
            return ++placements < 2 ? PLACE_AGAIN_MS : -1;
        };
        return session.Run(place, {placer.Connection(), [&placer] { placer.Pump(); }});
    }

    int TwoWindows()
    {
        NeedReferee();
        const bool referee = !options.noReferee;
        if (options.watch)
            files.Program("watch", "the spectator's window");
        int status = 0;
        const int serverPort = FreePort(1);
        session.Start(ServerWindow("white", serverPort));
        if (!Listening(serverPort, "white", status))
            return status;
        int clientPort = serverPort;
        if (referee) {
            clientPort = FreePort(options.watch ? 2 : 1);
            session.Start(Referee(clientPort, serverPort, options.watch ? clientPort + 1 : 0));
            if (!Listening(clientPort, "the referee", status))
                return status;
        }
        session.Start(ClientWindow("black", "127.0.0.1", clientPort));
        if (options.watch) {
            if (!Listening(clientPort + 1, "the referee's spectator port", status))
                return status;
            session.Start(Watcher("127.0.0.1", clientPort + 1));
        }
        return RunPlaced();
    }

    int Computer()
    {
        CProgramStart peer = Program("computer", "engine_peer", "the computer opponent");
        int status = 0;
        const int port = FreePort(1);
        if (options.playerIsWhite)
            peer.args = {"client", "127.0.0.1", std::to_string(port)};
        else
            peer.args = {"server", std::to_string(port)};
        peer.args.insert(peer.args.end(), options.engineArgs.begin(), options.engineArgs.end());
        if (options.playerIsWhite) {
            session.Start(ServerWindow("white", port));
            if (!Listening(port, "white", status))
                return status;
            session.Start(peer);
        } else {
            session.Start(peer);
            if (!Listening(port, "the computer", status))
                return status;
            session.Start(ClientWindow("black", "127.0.0.1", port));
        }
        return session.Run();
    }

    void Announce(int gamePort, bool spectators, bool serverListens)
    {
        std::vector<std::string> addresses = LanAddresses();
        out << "Waiting for black on port " << gamePort << ".";
        if (addresses.empty()) {
            out << " This machine has no network address but its loopback one: only a\n"
                   "client on this machine can connect: velmora client 127.0.0.1 "
                << gamePort << "\n";
            addresses.push_back("127.0.0.1");
        } else {
            out << " On another machine of the network, black runs:\n";
            for (const std::string& address : addresses)
                out << "  velmora client " << address << " " << gamePort << "\n";
        }
        if (spectators) {
            out << "Spectators watch on port " << gamePort + 1 << ":\n";
            for (const std::string& address : addresses)
                out << "  velmora watch " << address << " " << gamePort + 1 << "\n";
        }
        // The server's listening socket sets no address-reuse option: the
        // port it listened on stays taken while the system keeps the ended
        // game's connection (TIME-WAIT). The referee, ours, reuses its port.
        if (serverListens)
            out << "After the game, port " << gamePort
                << " can be taken again only about a minute later\n"
                   "(the system keeps it in TIME-WAIT): choose another one to play again at "
                   "once."
                << std::endl;
        else
            out << "The referee keeps the scoresheet here; the same port can be used "
                   "again right after the game."
                << std::endl;
    }

    int Server()
    {
        NeedReferee();
        int status = 0;
        if (options.noReferee) {
            const int port = options.port ? options.port : FreePort(1);
            session.Start(ServerWindow("white", port));
            if (!Listening(port, "white", status))
                return status;
            Announce(port, false, true);
            return session.Run();
        }
        const CServerPorts ports = ServerPorts(options.port);
        session.Start(ServerWindow("white", ports.server));
        if (!Listening(ports.server, "white", status))
            return status;
        session.Start(Referee(ports.game, ports.server, ports.Spectators()));
        if (!Listening(ports.game, "the referee", status))
            return status;
        Announce(ports.game, true, false);
        return session.Run();
    }

    int Client()
    {
        session.Start(ClientWindow("black", options.host, options.port));
        return session.Run();
    }

    int Watch()
    {
        session.Start(Watcher(options.host, options.port));
        return session.Run();
    }

    // The dialog is the panel program's: it takes the launcher's place, and
    // starts the launcher again for the game chosen.
    int NewGame()
    {
        const std::string panel = files.Program("panel", "the New Game dialog");
        std::vector<std::string> words = {LAUNCHER_NAME, "--new-game"};
        if (!options.page.empty())
            words.insert(words.end(), {"--page", options.page});
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(panel.c_str(), argv.data());
        throw CLaunchError("cannot run " + panel + ": " + strerror(errno));
    }

    CLaunchOptions options;
    CGameFiles files;
    std::string data;
    // The launcher's own output, and its programs' that it passes on: never
    // waited for.
    CBoundedOutput standardOutput;
    CBoundedOutput standardError;
    // Each line on them one writer's: a program's, or the launcher's own.
    CSharedOutput sharedOutput;
    CSharedOutput sharedError;
    COutputStream out;
    COutputStream err;
    CSession session;
};

}  // namespace

int main(int argc, char** argv)
{
    return ProgramMain(argc, argv, LAUNCHER_NAME, LauncherHelp, DescribeLaunchLine,
                       [](const CLaunchOptions& options) {
                           const std::string noDisplay = NoDisplay();
                           if (!noDisplay.empty()) {
                               std::cerr << noDisplay << std::endl;
                               return 1;
                           }
                           try {
                               CLauncher launcher(options);
                               return launcher.Run();
                           } catch (const CLaunchError& failure) {
                               std::cerr << "velmora: " << failure.message << std::endl;
                           }
                           return 1;
                       });
}
