// velmora: starts a game of chess, the programs it takes and their windows,
// from one command (see LauncherHelp).
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "command_line/program_main.h"
#include "game/player_name.h"
#include "game/resumable_record.h"
#include "game/time_control_option.h"
#include "output/bounded_output.h"
#include "output/output_stream.h"
#include "programs/launcher/child_program.h"
#include "programs/launcher/game_files.h"
#include "net/lan_addresses.h"
#include "programs/launcher/last_lines.h"
#include "programs/launcher/launch_options.h"
#include "programs/launcher/ports.h"
#include "programs/launcher/session.h"
#include "programs/launcher/shared_output.h"
#include "programs/launcher/replay_bytes.h"
#include "programs/launcher/replay_server.h"
#include "programs/launcher/replayed_game.h"
#include "programs/launcher/unfinished_game.h"
#include "programs/launcher/window_placement.h"
#include "saved_games/games_folder.h"
#include "saved_games/record_name.h"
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
    // DISPLAY may name a display that does not answer, so one is really opened, and closed again
    // at once. With nullptr, Xlib takes the name from the same variable.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string("velmora: cannot open the display DISPLAY=\"") + name
               + "\": the game's windows need an X display.";
    XCloseDisplay(display);
    return "";
}

// The players' names as the referee is given them: the defaults, or the
// engine's for the side the computer plays.
struct CPlayers {
    std::string white = DEFAULT_WHITE_NAME;
    std::string black = DEFAULT_BLACK_NAME;
    std::string computer;  // "white" or "black"; empty: two people play
};

// Whether the launcher was started from a terminal (its input is one), or
// from the desktop's menu, where nobody reads what it writes.
bool FromTerminal() { return isatty(STDIN_FILENO) == 1; }

class CLauncher {
public:
    // fromTerminal: false, a failure is reported in the panel when it is up.
    CLauncher(const CLaunchOptions& launch, bool fromTerminal)
        : options(launch),
          data(files.DataFolder()),
          standardOutput(STDOUT_FILENO),
          standardError(STDERR_FILENO),
          lastOutput(standardOutput),
          lastErrors(standardError),
          sharedOutput(lastOutput),
          sharedError(lastErrors),
          out(sharedOutput),
          err(sharedError),
          session(SeveralPrograms(launch), sharedOutput, sharedError)
    {
        if (!fromTerminal)
            session.KeepPanelOnFailure([this] { return LastLines(); });
    }

    int Run()
    {
        int status = 1;
        try {
            status = Start();
        } catch (const CLaunchError&) {
            DropUnusedRecord();
            throw;
        }
        DropUnusedRecord();
        return status;
    }

    // What the terminal showed last, the errors after the rest: what a
    // failure says.
    std::string LastLines() const { return lastOutput.Text() + lastErrors.Text(); }
    // A failure was reported in the panel (KeepPanelOnFailure).
    bool FailureShownInPanel() const { return session.FailureShownInPanel(); }

private:
    int Start()
    {
        int status = 1;
        switch (options.mode) {
        case LaunchMode::kTwoWindows:
            status = TwoWindows();
            break;
        case LaunchMode::kComputer:
            status = Computer();
            break;
        case LaunchMode::kServer:
            status = Server();
            break;
        case LaunchMode::kClient:
            status = Client();
            break;
        case LaunchMode::kWatch:
            status = Watch();
            break;
        case LaunchMode::kResume:
            status = Resume();
            break;
        case LaunchMode::kOpen:
            status = Open();
            break;
        case LaunchMode::kNewGame:
            assert(!"the New Game dialog takes the launcher's place before it starts");
            break;
        }
        return status;
    }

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

    // The referee between the server window on serverPort and black on
    // listenPort: spectators (when asked for) on the port after it, the
    // events always on the one after that (black's and the spectators'
    // panels read them), the record, the players.
    CProgramStart Referee(int listenPort, int serverPort, bool spectators, const CPlayers& players)
    {
        CProgramStart start = Program("referee", "referee", "the referee between the players");
        start.args = {std::to_string(listenPort), "127.0.0.1", std::to_string(serverPort)};
        if (spectators)
            start.args.insert(start.args.end(),
                              {"--watch", std::to_string(SpectatorPortOf(listenPort))});
        start.args.insert(start.args.end(), {"--events", std::to_string(EventsPortOf(listenPort))});
        // A game resumed goes on in its own record, with its players' names.
        if (!resumed.empty())
            start.args.insert(start.args.end(), {"--resume", resumed});
        record = resumed.empty() ? Record(players) : options.pgn.empty() ? resumed : options.pgn;
        if (!record.empty() && record != resumed)
            start.args.insert(start.args.end(), {"--pgn", record});
        if (players.white != DEFAULT_WHITE_NAME && resumed.empty())
            start.args.insert(start.args.end(), {"--white", players.white});
        if (players.black != DEFAULT_BLACK_NAME && resumed.empty())
            start.args.insert(start.args.end(), {"--black", players.black});
        if (!players.computer.empty())
            start.args.insert(start.args.end(), {"--computer", players.computer});
        if (options.clock)
            start.args.insert(start.args.end(), {CLOCK_OPTION, options.clock->Text()});
        return start;
    }

    // The record file the referee keeps: --pgn's, none with --no-record,
    // otherwise a new one in the games folder (made as it is needed).
    std::string Record(const CPlayers& players)
    {
        if (options.noRecord)
            return "";
        if (!options.pgn.empty())
            return options.pgn;
        try {
            const std::string folder = GamesFolder();
            MakePrivateFolder(folder);
            newRecord = NewRecordFile(folder, std::time(nullptr), players.white, players.black);
        } catch (const CSavedGamesError& failure) {
            throw CLaunchError("cannot keep the game: " + failure.message
                               + " (--no-record plays without keeping it)");
        }
        return newRecord;
    }

    // Where the game is kept, said on the terminal once the referee is up
    // (the panel shows it from the referee's events).
    void SayRecord()
    {
        if (!record.empty())
            out << "The game is kept in " << record << std::endl;
    }

    // A record file made for a game whose referee never wrote it (the
    // launch failed before) is not kept.
    void DropUnusedRecord()
    {
        struct stat info;
        if (!newRecord.empty() && stat(newRecord.c_str(), &info) == 0 && info.st_size == 0)
            unlink(newRecord.c_str());
    }

    CProgramStart Watcher(const std::string& host, int port)
    {
        CProgramStart start = Window("watch", "watch", "the spectator's window");
        start.args = {host, std::to_string(port)};
        return start;
    }

    // Starts the game panel on the events of the referee at host's
    // eventsPort, unless --no-panel; it tries to connect until the feed is
    // up, so it is started as soon as the port is known.
    void StartPanel(const std::string& host, int eventsPort)
    {
        if (!options.noPanel)
            session.Start(PanelStart(host, eventsPort));
    }

    CProgramStart PanelStart(const std::string& host, int eventsPort)
    {
        CProgramStart start = Program("panel", "panel", "the game panel");
        start.panel = true;
        start.args = {host, std::to_string(eventsPort), "--failures-on-input"};
        return start;
    }

    // The panel is there unless --no-panel says it is not needed; its
    // absence is reported before anything starts.
    void NeedPanel()
    {
        if (options.noPanel)
            return;
        try {
            files.Program("panel", "the game panel");
        } catch (const CLaunchError& missing) {
            throw CLaunchError(missing.message + " (velmora --no-panel plays without it)");
        }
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
        if (UsesReferee(options) && !files.Has("referee"))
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

    // Runs the session, placing its windows in a row with the panel's after
    // them.
    int RunPlaced()
    {
        using Clock = std::chrono::steady_clock;
        CWindowPlacer placer(session.WindowProcesses(), session.PanelProcess(),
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
        const bool referee = UsesReferee(options);
        if (referee)
            NeedPanel();
        if (options.watch)
            files.Program("watch", "the spectator's window");
        int status = 0;
        const int serverPort = FreePort(1);
        session.Start(ServerWindow("white", serverPort));
        if (!Listening(serverPort, "white", status))
            return status;
        int clientPort = serverPort;
        if (referee) {
            clientPort = FreePort(REFEREE_PORT_RUN);
            session.Start(Referee(clientPort, serverPort, options.watch, CPlayers()));
            if (!Listening(clientPort, "the referee", status))
                return status;
            SayRecord();
            StartPanel("127.0.0.1", EventsPortOf(clientPort));
        }
        session.Start(ClientWindow("black", "127.0.0.1", clientPort));
        if (options.watch) {
            if (!Listening(SpectatorPortOf(clientPort), "the referee's spectator port", status))
                return status;
            session.Start(Watcher("127.0.0.1", SpectatorPortOf(clientPort)));
        }
        return RunPlaced();
    }

    // The player's window against the engine peer, through the referee:
    // the engine's side is the server when it plays white, the client
    // otherwise.
    int Computer()
    {
        CProgramStart peer = Program("computer", "engine_peer", "the computer opponent");
        NeedReferee();
        NeedPanel();
        CPlayers players;
        players.computer = options.playerIsWhite ? "black" : "white";
        (options.playerIsWhite ? players.black : players.white) = EngineName(options.engine);
        int status = 0;
        const int serverPort = FreePort(1);
        const int clientPort = FreePort(REFEREE_PORT_RUN, {serverPort});
        if (options.playerIsWhite)
            peer.args = {"client", "127.0.0.1", std::to_string(clientPort)};
        else
            peer.args = {"server", std::to_string(serverPort)};
        peer.args.insert(peer.args.end(), options.engineArgs.begin(), options.engineArgs.end());
        // On the clock, the engine takes its figures from the referee's
        // events, as the panel does.
        if (options.clock)
            peer.args.insert(peer.args.end(), {CLOCK_OPTION, options.clock->Text(), "--events",
                                               std::to_string(EventsPortOf(clientPort))});
        if (!resumed.empty())
            peer.args.insert(peer.args.end(), {"--resume", resumed});
        if (options.playerIsWhite) {
            session.Start(ServerWindow("white", serverPort));
            if (!Listening(serverPort, "white", status))
                return status;
        } else {
            session.Start(peer);
            if (!Listening(serverPort, "the computer", status))
                return status;
        }
        session.Start(Referee(clientPort, serverPort, false, players));
        if (!Listening(clientPort, "the referee", status))
            return status;
        SayRecord();
        StartPanel("127.0.0.1", EventsPortOf(clientPort));
        if (options.playerIsWhite)
            session.Start(peer);
        else
            session.Start(ClientWindow("black", "127.0.0.1", clientPort));
        return RunPlaced();
    }

    void Announce(int gamePort, bool referee)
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
        if (referee) {
            out << "Spectators watch on port " << SpectatorPortOf(gamePort) << ":\n";
            for (const std::string& address : addresses)
                out << "  velmora watch " << address << " " << SpectatorPortOf(gamePort) << "\n";
            out << "Their panels and black's read the game's events on port "
                << EventsPortOf(gamePort) << ".\n";
        }
        // The server's listening socket sets no address-reuse option: the
        // port it listened on stays taken while the system keeps the ended
        // game's connection (TIME-WAIT). The referee, ours, reuses its port.
        if (!referee)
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

    // A saved game goes on as it was played: against the computer when the
    // record tells a computer's side, otherwise two windows. The record is
    // read first: one that cannot go on is said before anything starts.
    int Resume()
    {
        resumed = options.resume;
        if (resumed.empty()) {
            std::string folder;
            try {
                folder = GamesFolder();
            } catch (const CSavedGamesError& failure) {
                throw CLaunchError(failure.message);
            }
            resumed = NewestUnfinishedGame(folder);
            if (resumed.empty())
                throw CLaunchError("no unfinished game to resume in " + folder);
        }
        CResumableGame game;
        try {
            game = ReadResumableRecord(resumed);
        } catch (const CResumeError& failure) {
            throw CLaunchError(failure.message);
        }
        out << "Resuming " << resumed << ": " << game.tags.white << " - " << game.tags.black << ", "
            << game.moves.size() << " moves." << std::endl;
        const bool computerWhite = game.tags.whiteType == PROGRAM_PLAYER;
        if (computerWhite || game.tags.blackType == PROGRAM_PLAYER) {
            options.playerIsWhite = !computerWhite;
            return Computer();
        }
        return TwoWindows();
    }

    // A saved game stepped through in a watch window and the game panel:
    // the replay server stands for a referee's spectator port and events
    // feed, the arrow keys of both windows come here, and a step back starts
    // both windows again in their places (a board and a panel only go
    // forward), sent the game up to the new position.
    int Open()
    {
        files.Program("watch", "the spectator's window");
        NeedPanel();
        const CReplayedGame game = ReadReplayedGame(options.open, options.game);
        CReplayStream watch(ReplayFrames(game));
        CReplayStream feed(ReplayEvents(game, options.open, watch.Port()));
        CReplayServer replay(watch, feed, game.moves.size());
        out << "Game " << options.game << " of " << options.open << ": " << game.white << " - "
            << game.black << ", " << game.moves.size() << " moves, " << game.result
            << ". In its windows: Left and Right, a move back and forward; Home and End, the "
               "start and the end."
            << std::endl;
        const CProgramStart watcher = Watcher("127.0.0.1", replay.Watch().Port());
        const CProgramStart panel = PanelStart("127.0.0.1", replay.Feed().Port());
        session.Start(watcher);
        if (!options.noPanel)
            session.Start(panel);
        CWindowPlacer placer({}, 0, [this](const std::string& line) { DisplayLost(line); });
        std::vector<pid_t> placed, routed;  // the windows placed, and those whose keys come here
        const auto onKey = [&](unsigned long keysym) {
            const EReplayStep step = keysym == XK_Home   ? EReplayStep::kFirst
                                     : keysym == XK_End  ? EReplayStep::kLast
                                     : keysym == XK_Left ? EReplayStep::kBack
                                                         : EReplayStep::kForward;
            if (!replay.Step(step))
                return;
            session.Restart("watch", watcher);
            if (!options.noPanel)
                session.Restart("panel", panel);
        };
        const auto idle = [&] {
            std::vector<pid_t> windows = session.WindowProcesses();
            const pid_t panelProcess = session.PanelProcess();
            if (panelProcess)
                windows.push_back(panelProcess);
            bool waiting = false;
            if (windows != placed) {
                placer.SetWindows(session.WindowProcesses(), panelProcess);
                if (placer.TryPlace())
                    placed = windows;
                else
                    waiting = true;
            }
            for (pid_t pid : windows)
                if (std::find(routed.begin(), routed.end(), pid) == routed.end()) {
                    if (placer.RouteKeys(pid, {XK_Left, XK_Right, XK_Home, XK_End}, onKey))
                        routed.push_back(pid);
                    else
                        waiting = true;
                }
            return waiting ? PLACE_LOOK_MS : -1;
        };
        const auto streams = [&](CReplayStream& stream) {
            return std::vector<CWatchedInput>{
                {stream.ListenDescriptor(), [&] { stream.Accept(replay.Shown()); }},
                {stream.ConnectionDescriptor(), [&] { stream.Serve(replay.Shown()); },
                 stream.ConnectionEvents(replay.Shown())}};
        };
        return session.Run(idle, [&] {
            std::vector<CWatchedInput> watched = {
                {placer.Connection(), [&placer] { placer.Pump(); }}};
            for (CReplayStream* stream : {&replay.Watch(), &replay.Feed()}) {
                const std::vector<CWatchedInput> its = streams(*stream);
                watched.insert(watched.end(), its.begin(), its.end());
            }
            return watched;
        });
    }

    int Server()
    {
        NeedReferee();
        if (!options.resume.empty()) {
            resumed = options.resume;
            try {
                ReadResumableRecord(resumed);
            } catch (const CResumeError& failure) {
                throw CLaunchError(failure.message);
            }
        }
        int status = 0;
        if (options.noReferee) {
            const int port = options.port ? options.port : FreePort(1);
            session.Start(ServerWindow("white", port));
            if (!Listening(port, "white", status))
                return status;
            Announce(port, false);
            return session.Run();
        }
        NeedPanel();
        const CServerPorts ports = ServerPorts(options.port);
        session.Start(ServerWindow("white", ports.server));
        if (!Listening(ports.server, "white", status))
            return status;
        session.Start(Referee(ports.game, ports.server, true, CPlayers()));
        if (!Listening(ports.game, "the referee", status))
            return status;
        Announce(ports.game, true);
        SayRecord();
        StartPanel("127.0.0.1", ports.Events());
        return RunPlaced();
    }

    // Black's window, and its panel on the events of the server's referee;
    // with the host or the port asked on the terminal, the panel's port is
    // not known: no panel.
    int Client()
    {
        if (!options.host.empty() && options.port != 0) {
            NeedPanel();
            StartPanel(options.host, EventsPortOf(options.port));
        }
        session.Start(ClientWindow("black", options.host, options.port));
        return RunPlaced();
    }

    // The watch port is the spectator port: the events come on the next.
    int Watch()
    {
        const CProgramStart watcher = Watcher(options.host, options.port);
        NeedPanel();
        session.Start(watcher);
        StartPanel(options.host, EventsPortBeside(options.port));
        return RunPlaced();
    }

    CLaunchOptions options;
    CGameFiles files;
    std::string data;
    std::string record;     // the record file the referee keeps, if any
    std::string newRecord;  // the same, when made in the games folder
    std::string resumed;    // the record of the game that goes on, if any
    // The launcher's own output, and its programs' that it passes on: never
    // waited for.
    CBoundedOutput standardOutput;
    CBoundedOutput standardError;
    // What they showed last, for a failure without a terminal.
    CLastLines lastOutput;
    CLastLines lastErrors;
    // Each line on them one writer's: a program's, or the launcher's own.
    CSharedOutput sharedOutput;
    CSharedOutput sharedError;
    COutputStream out;
    COutputStream err;
    CSession session;
};

// The New Game dialog, the panel program's: it takes the launcher's place
// (the same process), and starts the launcher again for the game chosen,
// with --no-failure-window: the dialog shows the failures itself.
[[noreturn]] void RunNewGameDialog(const CLaunchOptions& options)
{
    CGameFiles files;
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

// Shows a failure's text in a message window of the panel program (next to
// the launcher), when there is no terminal to read it on and no panel was
// up to show it, and waits until it is closed.
void ShowFailure(const std::string& text)
{
    if (text.empty())
        return;
    try {
        CGameFiles files;
        if (!files.Has("panel"))
            return;
        CChildProcess::COptions dialog;
        dialog.argv = {files.Program("panel", "the message window"), "--message", text};
        // What the window itself says (the toolkit's notes) has no reader
        // either: it is taken and dropped.
        dialog.errorsOnPipe = true;
        CChildProcess window(dialog);
        window.CloseInputWhenWritten();
        for (;;) {
            std::vector<pollfd> streams;
            for (const CChildProcess::Stream stream :
                 {CChildProcess::Stream::kOutput, CChildProcess::Stream::kErrors})
                if (window.Descriptor(stream) >= 0)
                    streams.push_back({window.Descriptor(stream), POLLIN, 0});
            if (streams.empty())
                break;
            if (poll(streams.data(), streams.size(), -1) < 0 && errno != EINTR)
                break;
            std::string dropped;
            for (const CChildProcess::Stream stream :
                 {CChildProcess::Stream::kOutput, CChildProcess::Stream::kErrors})
                for (const pollfd& ready : streams)
                    if (ready.fd == window.Descriptor(stream) && ready.revents)
                        window.ReadSome(stream, dropped);
        }
        while (!window.HasEnded(1000)) {
        }
    } catch (const std::exception&) {
        // Nothing more can be shown: the status tells.
    }
}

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
                           // A caller that shows failures itself stands for
                           // the terminal.
                           const bool terminal = FromTerminal() || options.noFailureWindow;
                           std::string failure;
                           int status = 1;
                           try {
                               if (options.mode == LaunchMode::kNewGame)
                                   RunNewGameDialog(options);
                               CLauncher launcher(options, terminal);
                               try {
                                   status = launcher.Run();
                               } catch (const CLaunchError& error) {
                                   std::cerr << "velmora: " << error.message << std::endl;
                                   failure = launcher.LastLines() + "velmora: " + error.message;
                               }
                               // An end by a signal is the user's; a failure
                               // the panel showed is told.
                               if (failure.empty() && status != 0 && status < 128
                                   && !launcher.FailureShownInPanel())
                                   failure = launcher.LastLines();
                           } catch (const CLaunchError& error) {
                               std::cerr << "velmora: " << error.message << std::endl;
                               failure = "velmora: " + error.message;
                           }
                           if (!terminal && status != 0 && !failure.empty())
                               ShowFailure(failure);
                           return status;
                       });
}
