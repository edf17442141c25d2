// The spectator port: what spectators receive, and that nothing they do
// reaches or holds up the players.
#include "programs/referee/spectators.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/referee/relay_game.h"

namespace {

using Lines = std::vector<std::string>;

size_t CountStarting(const Lines& lines, const std::string& start)
{
    // A line shorter than start compares unequal, so it is not counted.
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.compare(0, start.size(), start) == 0;
    });
}

// Plays a move from side and waits for the other side to receive it.
void Play(CRelayGame& game, int side, const Bytes& move)
{
    SendAll(side == SIDE_WHITE ? game.white : game.black, move);
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_EQ(move, ReadExactly(side == SIDE_WHITE ? game.black : game.white, move.size()));
}

TEST(Spectators, ALateSpectatorGetsTheGameSoFarThenEachNewMessage)
{
    CRelayGame game(true);
    const int early = game.Spectate();
    SendAll(game.white, Move("e2", "e4") + Frame(7, {1, 2, 3}));  // before black joins
    // Receiving the move here shows that it was judged and passed on while black was still absent.
    ASSERT_EQ(Move("e2", "e4"), ReadExactly(early, 10));
    game.JoinBlack();
    // Black gets the frame of type 7 as well, which spectators do not: 10 bytes for the move and 8
    // + 3 for the frame make 21.
    ASSERT_EQ(Move("e2", "e4") + Frame(7, {1, 2, 3}), ReadExactly(game.black, 21));
    Play(game, SIDE_BLACK, Kind(KIND_KNIGHT) + Move("e7", "e5"));
    const int late = game.Spectate();
    const Bytes soFar = Move("e2", "e4") + Kind(KIND_KNIGHT) + Move("e7", "e5");
    EXPECT_EQ(soFar, ReadExactly(late, soFar.size()));
    Play(game, SIDE_WHITE, Move("g1", "f3"));
    // Black's kind was set on the spectators' board: white's move is made
    // with white's (a queen), as black's board makes it.
    const Bytes next = Kind(KIND_QUEEN) + Move("g1", "f3");
    EXPECT_EQ(next, ReadExactly(late, next.size()));
    // The early spectator has already read the first move's 10 bytes. Of the 32 bytes in soFar it
    // still has 22 to come, then the 22 of next, with no second copy of what it had.
    EXPECT_EQ(Bytes(soFar.begin() + 10, soFar.end()) + next,
              ReadExactly(early, soFar.size() - 10 + next.size()));
    close(early);
    close(late);
}

TEST(Spectators, WhatASpectatorSendsNeverReachesAPlayer)
{
    CRelayGame game(true);
    game.JoinBlack();
    const int spectator = game.Spectate();
    SendAll(spectator, Move("e2", "e4") + Bytes(100000, 0x55));
    Play(game, SIDE_WHITE, Move("d2", "d4"));
    Play(game, SIDE_BLACK, Move("d7", "d5"));
    // The spectator's stream holds the players' two moves and no echo of its own bytes.
    EXPECT_EQ(Move("d2", "d4") + Move("d7", "d5"), ReadExactly(spectator, 20));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));  // and nothing before the end
    // Had the judge been given the spectator's bytes, its e2e4 could appear in this list.
    EXPECT_EQ((Lines{"d2d4/4", "d7d5/4"}), game.keeper.played);
    close(spectator);
}

TEST(Spectators, OneMoreThanSixteenIsClosedAtOnceWithALine)
{
    CRelayGame game(true);
    SendAll(game.white, Move("e2", "e4"));
    std::vector<int> watching;
    for (size_t i = 0; i < CSpectators::MAX_SPECTATORS; ++i) {
        watching.push_back(game.Spectate());
        // Each spectator must have received the game so far before the next connects, so all
        // sixteen are seated, in a known order, when the next one tries.
        ASSERT_EQ(Move("e2", "e4"), ReadExactly(watching.back(), 10)) << "spectator " << i + 1;
    }
    const int refused = game.Spectate();
    // The connection itself succeeds, so a refusal is seen as the stream ending, not as a failure
    // to connect.
    EXPECT_TRUE(SeesEnd(refused, 5000));
    close(refused);
    // One leaving makes room for another.
    close(watching.back());
    watching.pop_back();
    // The relay needs a moment to notice the departure; without the pause the newcomer could still
    // be counted as one too many.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    watching.push_back(game.Spectate());
    EXPECT_EQ(Move("e2", "e4"), ReadExactly(watching.back(), 10));
    game.Leave(SIDE_WHITE);
    // The relay's thread writes the lines, so it has to be joined before they are read.
    game.Finish();
    const Lines lines = game.Lines();
    EXPECT_EQ(1u, CountStarting(lines, "A spectator from 127.0.0.1 was refused: 16 are watching"));
    EXPECT_EQ(1u, CountStarting(lines, "Spectator 16 has left."));
    // Numbers are not reused and the refused connection took none: after 16 leaves, the newcomer
    // is 17.
    EXPECT_EQ(1u, CountStarting(lines, "Spectator 17 (127.0.0.1) is watching."));
    for (int fd : watching)
        close(fd);
}

TEST(Spectators, AStalledSpectatorIsCutOffAndThePlayersGoOn)
{
    CRelayGame game(true);
    game.JoinBlack();
    // The small receive buffer lets the kernel absorb little for this spectator, so the backlog
    // builds up in the relay.
    const int stalled = game.Spectate(4096);
    const int reading = game.Spectate();
    // Moves that the judge plays and spectators receive, 10 bytes each:
    // more than the 256 KiB a stalled spectator may have waiting.
    Bytes moves;
    const Bytes move = Move("g1", "f3");
    // 50000 moves of 10 bytes are 500000 bytes, against a limit of 262144.
    for (int i = 0; i < 50000; ++i)
        moves.insert(moves.end(), move.begin(), move.end());
    // Black has to be read while white sends: otherwise the relay would hold white back and
    // SendAll could block for good.
    std::thread drain([&] { ReadExactly(game.black, moves.size()); });
    Bytes seen;
    // The second spectator is read at the same time, so that its own backlog stays below the
    // limit.
    std::thread watch([&] { seen = ReadExactly(reading, moves.size()); });
    SendAll(game.white, moves);
    drain.join();
    // The thread fills seen, so it may be looked at only after this join.
    watch.join();
    EXPECT_EQ(moves.size(), seen.size()) << "the reading spectator gets every move";
    // The stalled one was cut off: what it can still read ends.
    EXPECT_TRUE(SeesEnd(stalled));
    // A move the other way shows that the relay still serves the players after the cut.
    Play(game, SIDE_BLACK, Move("b8", "c6"));
    game.Leave(SIDE_WHITE);
    game.Finish();
    EXPECT_EQ(1u, CountStarting(game.Lines(), "Spectator 1 is cut off: 256 KiB were waiting"));
    EXPECT_EQ(0u, CountStarting(game.Lines(), "Spectator 2 is cut off"));
    close(stalled);
    close(reading);
}

TEST(Spectators, ASpectatorLeavingIsOneLineAndChangesNothingElse)
{
    CRelayGame game(true);
    game.JoinBlack();
    const int spectator = game.Spectate();
    Play(game, SIDE_WHITE, Move("e2", "e4"));
    // Having the move proves that the spectator was seated before it resets; a reset too early
    // might leave no departure to report.
    ASSERT_EQ(10u, ReadExactly(spectator, 10).size());
    Reset(spectator);
    Play(game, SIDE_BLACK, Move("e7", "e5"));
    Play(game, SIDE_WHITE, Move("g1", "f3"));
    game.Leave(SIDE_BLACK);
    EXPECT_EQ(SIDE_BLACK, game.Finish());
    // The spectator's coming and going may fall between any two moves.
    Lines lines = game.Lines();
    EXPECT_EQ(1u, CountStarting(lines, "Spectator 1 has left."));
    // Lines about spectators and black's joining are taken out, as their place among the moves
    // depends on timing. The counts 10 and 16 are the lengths of the two prefixes.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.compare(0, 10, "Spectator ") == 0
                                          || line.compare(0, 16, "Black has joined") == 0;
                               }),
                lines.end());
    EXPECT_EQ((Lines{"e2e4/4", "e7e5/4", "g1f3/4", "black has left."}), lines);
}

TEST(Spectators, SpectatorsAreClosedAfterTheLastFrame)
{
    CRelayGame game(true);
    game.JoinBlack();
    const int spectator = game.Spectate();
    SendAll(game.white, Move("e2", "e4"));
    // White closes right after its move, with no wait for the spectator to receive it, so the
    // relay must deliver that move before it closes the spectator.
    game.Leave(SIDE_WHITE);
    EXPECT_EQ(Move("e2", "e4"), ReadExactly(spectator, 10));
    EXPECT_TRUE(SeesEnd(spectator));
    close(spectator);
    game.Leave(SIDE_BLACK);
    // Black closes too, but later: the result names the side that left first.
    EXPECT_EQ(SIDE_WHITE, game.Finish());
}

}  // namespace
