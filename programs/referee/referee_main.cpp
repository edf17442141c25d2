// referee: stands between a game's server and client, relays their game
// unchanged, prints its scoresheet and keeps its record; spectators may
// watch it.
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <optional>
#include <string>

#include "command_line/program_main.h"
#include "events/event.h"
#include "events/start_time.h"
#include "game/game_record.h"
#include "game/monotonic_time_source.h"
#include "game/record_writer.h"
#include "game/resumable_record.h"
#include "game_frames/game_frames.h"
#include "net/lan_addresses.h"
#include "net/net_exception.h"
#include "notation/notation.h"
#include "output/bounded_output.h"
#include "output/output_stream.h"
#include "programs/referee/announcer.h"
#include "programs/referee/judge.h"
#include "programs/referee/record_keeper.h"
#include "programs/referee/referee_options.h"
#include "programs/referee/relayed_clock.h"
#include "programs/referee/relay.h"
#include "programs/referee/sockets.h"
#include "programs/referee/views.h"

namespace {

// The game event: who plays, where the game is kept and joined, from what
// position.
CGameEvent GameEvent(const CRefereeOptions& options, const CPgnTags& tags,
                     const std::string& recordPath, std::time_t start, const std::string& fen)
{
    CGameEvent game;
    game.white = tags.white;
    game.black = tags.black;
    game.computer = options.computer;
    game.start = StartTimeText(start);
    if (!recordPath.empty())
        game.record = EventRecordPath(recordPath);
    if (options.clock)
        game.timeControl = EventTimeControl(*options.clock);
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
    // A game resumed is read, and refused when it cannot go on, before
    // anything listens or connects; its record goes on in its own file.
    CResumableGame resumed;
    if (!options.resumePath.empty())
        resumed = ReadResumableRecord(options.resumePath);
    const std::string& recordPath = options.pgnPath.empty() ? options.resumePath : options.pgnPath;
    RequireRecordFolder(recordPath);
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

    const bool resuming = !options.resumePath.empty();
    CPgnTags tags = resuming ? resumed.tags : GameTags(start);
    // A game resumed keeps its players' names, unless others are given.
    if (!resuming || options.white != DEFAULT_WHITE_NAME)
        tags.white = options.white;
    if (!resuming || options.black != DEFAULT_BLACK_NAME)
        tags.black = options.black;
    if (options.computer)
        (*options.computer == ESide::kWhite ? tags.whiteType : tags.blackType) = PROGRAM_PLAYER;
    if (options.clock)
        tags.timeControl = options.clock->PgnTag();
    CGameRecord record(tags, recordPath);
    CViews views(eventsPort.Release());
    CAnnouncer announcer(lines, views);
    const CGameEvent game = GameEvent(options, tags, recordPath, start, record.Sheet().Fen());
    announcer.Announce(game);
    announcer.Announce(CNoticeEvent{"Connected to the server (white) at " + serverAddress + " port "
                                    + std::to_string(options.serverPort)
                                    + "; waiting for the client (black) on port "
                                    + std::to_string(options.listenPort) + "."});
    if (options.watchPort != 0)
        announcer.Announce(CNoticeEvent{"Spectators may watch on port "
                                        + std::to_string(options.watchPort) + "."});
    if (resuming) {
        // The moves before go to the scoresheet and the feed as they were
        // played, so that a view shows the whole game.
        CEvents played;
        const std::vector<CPlayedMove> moves = PlayResumedMoves(resumed, record);
        for (size_t ply = 0; ply < moves.size(); ++ply)
            AppendMoveEvents(moves[ply], (int)ply + 1, resumed.moves[ply].sender, played);
        played.push_back(CNoticeEvent{"The game of " + options.resumePath + " goes on after its "
                                      + std::to_string(moves.size()) + " moves; "
                                      + ColourName(resumed.turn) + " to move."});
        announcer.Announce(played);
    }
    record.Write();
    if (game.record)
        announcer.Announce(CRecordEvent{*game.record, {}, {}});
    CRecordWriter writer(record);
    CRecordKeeper keeper(writer);
    const CMonotonicTimeSource monotonic;
    std::optional<CRelayedClock> clock;
    if (options.clock)
        clock.emplace(*options.clock, monotonic);
    CJudge judge(keeper, clock ? &*clock : nullptr);
    CRelay relay(server.Release(), clientPort.Release(), watchPort.Release(), judge, announcer,
                 seats);
    if (resuming) {
        judge.Resume((int)resumed.moves.size());
        std::vector<CUciMove> moves;
        for (const CResumedMove& move : resumed.moves)
            moves.push_back(move.move);
        relay.Resume(GameFrames(moves).bytes);
    }
    relay.Run();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramMain(argc, argv, REFEREE_NAME, RefereeHelp, DescribeRefereeLine, Run);
}
