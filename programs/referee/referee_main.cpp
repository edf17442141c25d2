// referee: stands between a game's server and client, relays their game
// unchanged, prints its scoresheet and keeps its record; spectators may
// watch it.
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>

#include "command_line/program_main.h"
#include "events/start_time.h"
#include "game/game_record.h"
#include "game/record_writer.h"
#include "net/lan_addresses.h"
#include "net/net_exception.h"
#include "output/bounded_output.h"
#include "output/output_stream.h"
#include "programs/referee/announcer.h"
#include "programs/referee/judge.h"
#include "programs/referee/record_keeper.h"
#include "programs/referee/referee_options.h"
#include "programs/referee/relay.h"
#include "programs/referee/sockets.h"
#include "programs/referee/views.h"

namespace {

// The game event: who plays, where the game is kept and joined, from what
// position.
CGameEvent GameEvent(const CRefereeOptions& options, std::time_t start, const std::string& fen)
{
    CGameEvent game;
    game.white = options.white;
    game.black = options.black;
    game.computer = options.computer;
    game.start = StartTimeText(start);
    // A view may run elsewhere than the referee's folder: the path is whole.
    if (!options.pgnPath.empty())
        game.record = std::filesystem::absolute(options.pgnPath).string();
    game.port = options.listenPort;
    game.addresses = LanAddresses();
    if (options.watchPort != 0)
        game.watchPort = options.watchPort;
    game.fen = fen;
    return game;
}

int Run(const CRefereeOptions& options)
{
    // A standard output that has gone away (its terminal or pipe closed)
    // must not end the game: its writes fail and the relay goes on.
    std::signal(SIGPIPE, SIG_IGN);
    // Nor one that nobody reads (a pipe, a terminal stopped with Ctrl-S):
    // the scoresheet's lines wait in a bounded buffer, and are dropped
    // past it, while the relay goes on.
    CBoundedOutput output(STDOUT_FILENO);
    COutputStream lines(output);
    const std::time_t start = std::time(nullptr);
    RequireRecordFolder(options.pgnPath);
    CSeats seats;
    seats.seats = (size_t)options.maxSpectators;
    // Every seat a connection, and the program's own descriptors besides.
    AllowDescriptors(seats.seats + 32);
    // Every port is taken before the server is joined: a port that cannot
    // be had is reported before any player has seen the referee.
    CSocket clientPort(ListenOn(options.listenPort));
    CSocket watchPort(options.watchPort != 0 ? ListenOn(options.watchPort) : CSocket());
    CSocket eventsPort(options.eventsPort != 0 ? ListenOn(options.eventsPort) : CSocket());
    std::string serverAddress;
    CSocket server(ConnectTo(options.serverHost, options.serverPort, serverAddress));

    CPgnTags tags = GameTags(start);
    tags.white = options.white;
    tags.black = options.black;
    CGameRecord record(tags, options.pgnPath);
    CViews views(eventsPort.Release());
    CAnnouncer announcer(lines, views);
    const CGameEvent game = GameEvent(options, start, record.Sheet().Fen());
    announcer.Announce(game);
    announcer.Announce(CNoticeEvent{"Connected to the server (white) at " + serverAddress + " port "
                                    + std::to_string(options.serverPort)
                                    + "; waiting for the client (black) on port "
                                    + std::to_string(options.listenPort) + "."});
    if (options.watchPort != 0)
        announcer.Announce(CNoticeEvent{"Spectators may watch on port "
                                        + std::to_string(options.watchPort) + "."});
    record.Write();
    if (game.record)
        announcer.Announce(CRecordEvent{*game.record, {}, {}});
    CRecordWriter writer(record);
    CRecordKeeper keeper(writer);
    CJudge judge(keeper);
    CRelay relay(server.Release(), clientPort.Release(), watchPort.Release(), judge, announcer,
                 seats);
    relay.Run();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramMain(argc, argv, REFEREE_NAME, RefereeHelp, DescribeRefereeLine, Run);
}
