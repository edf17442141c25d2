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

#include "net/net_message.h"
#include "notation/uci_move.h"
#include "net/frame_format.h"
#include "tests/referee/relay_game.h"

namespace {

using Lines = std::vector<std::string>;

// Counts lines by their beginning, so a caller can leave out a tail that varies. A line shorter
// than start never matches, since compare then sees fewer characters.
size_t CountStarting(const Lines& lines, const std::string& start)
{
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.compare(0, start.size(), start) == 0;
    });
}

// Plays a move from side and waits for the other side to receive it.
void Play(CRelayGame& game, int side, const Bytes& move)
{
    // Reading exactly the move's bytes from the other end makes the next Play start only after
    // this one has been forwarded, which keeps the moves in game order. The receiving end must
    // hold no unread bytes beforehand, or they are compared in the move's place. A failed
    // ASSERT_EQ returns from Play only; the calling test runs on.
    SendAll(side == SIDE_WHITE ? game.white : game.black, move);
    ASSERT_EQ(move, ReadExactly(side == SIDE_WHITE ? game.black : game.white, move.size()));
}

TEST(Spectators, ALateSpectatorGetsTheGameSoFarThenEachNewMessage)
{
    CRelayGame game(true);
    // This spectator connects before any move and the later one after three frames have been
    // played, so the live stream and the replayed history are checked against the same game.
    const int early = game.Spectate();
    SendAll(game.white, Move("e2", "e4") + Frame(7, {1, 2, 3}));  // before black joins
    ASSERT_EQ(Move("e2", "e4"), ReadExactly(early, 10));
    game.JoinBlack();
    // Black gets the type 7 frame too: 10 bytes of move plus 8 of header and 3 of payload make 21.
    // The spectators' expected bytes leave that frame out.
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
    // The early spectator has already read the first move, so 10 bytes are skipped. What remains
    // is a kind and a move (12 + 10), then the same again for next: 44 bytes.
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
    // A well-formed move that white could play, then bytes that form no known frame. Had the move
    // been passed on to black ahead of white's d2d4, Play would read e2e4 in its place and fail;
    // had it been judged, keeper.played would show it.
    SendAll(spectator, Move("e2", "e4") + Bytes(100000, 0x55));
    Play(game, SIDE_WHITE, Move("d2", "d4"));
    Play(game, SIDE_BLACK, Move("d7", "d5"));
    EXPECT_EQ(Move("d2", "d4") + Move("d7", "d5"), ReadExactly(spectator, 20));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));  // and nothing before the end
    EXPECT_EQ((Lines{"d2d4/4", "d7d5/4"}), game.keeper.played);
    close(spectator);
}

// Each case fills the seats up to one bound, checks that the next spectator is turned away with
// the right reason, then frees one seat and checks that it can be taken again.
TEST(Spectators, TheSeatsAreBoundedInAllAndForEachAddress)
{
    struct CCase {
        const char* what;
        CSeats seats;
        int addresses;  // seated: perAddress spectators from each of these
        int perAddress;
        const char* refusedFrom;  // then one more from there is refused
        std::string refusal;
    };
    const CCase cases[] = {
        {"the default seats, filled from eight addresses", CSeats(), 8, 8, "127.0.0.9",
         "64 are watching already."},
        {"one more than eight from one address", CSeats(), 1, 8, "127.0.0.1",
         "8 are watching from 127.0.0.1 already."},
        {"three seats", CSeats{3, 8}, 1, 3, "127.0.0.2", "3 are watching already."},
        {"two from each address", CSeats{100, 2}, 3, 2, "127.0.0.3",
         "2 are watching from 127.0.0.3 already."},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        CRelayGame game(true, test.seats);
        // Gives each seated spectator a frame to read. Receiving it proves the seat was granted
        // before the next one connects, which also fixes the order in which they are numbered.
        SendAll(game.white, Move("e2", "e4"));
        std::vector<int> watching;
        for (int address = 1; address <= test.addresses; ++address) {
            const std::string from = "127.0.0." + std::to_string(address);
            for (int i = 0; i < test.perAddress; ++i) {
                watching.push_back(game.Spectate(0, from.c_str()));
                ASSERT_EQ(Move("e2", "e4"), ReadExactly(watching.back(), 10))
                    << "spectator " << watching.size();
            }
        }
        const int refused = game.Spectate(0, test.refusedFrom);
        // An empty read alone could also mean that the time ran out, so SeesEnd then confirms that
        // the connection was really closed.
        EXPECT_TRUE(ReadExactly(refused, 1, 5000).empty());
        EXPECT_TRUE(SeesEnd(refused, 5000));
        close(refused);
        // One leaving (from that address, where it has any) makes room for
        // another; its leave is seen without any message sent to it.
        close(watching.back());
        // The last descriptor belongs to the highest address used, which is the one refused in the
        // cases bounded by address. Removing it also keeps the final loop from closing it twice.
        watching.pop_back();
        // Time for the relay to notice the close; a spectator connecting before that could still
        // be refused.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        watching.push_back(game.Spectate(0, test.refusedFrom));
        EXPECT_EQ(Move("e2", "e4"), ReadExactly(watching.back(), 10));
        game.Leave(SIDE_WHITE);
        game.Finish();
        const Lines lines = game.Lines();
        // One left and one replaced it, so this equals the number first seated. A refused
        // connection uses up no number: with three seats, spectator 3 leaves and the newcomer is
        // spectator 4.
        const size_t seated = watching.size();
        EXPECT_EQ(1u, CountStarting(lines, std::string("A spectator from ") + test.refusedFrom
                                               + " was refused: " + test.refusal));
        // The shorter prefix matches refusals for whatever reason, so together with the check
        // above it shows that the expected refusal was the only one.
        EXPECT_EQ(1u, CountStarting(lines, "A spectator from "));
        EXPECT_EQ(1u, CountStarting(lines, "Spectator " + std::to_string(seated) + " has left."));
        EXPECT_EQ(1u, CountStarting(lines, "Spectator " + std::to_string(seated + 1) + " ("
                                               + test.refusedFrom + ") is watching."));
        for (int fd : watching)
            close(fd);
    }
}

// The moves a spectator's one board makes of bytes, each with the kind
// in force, written "e2e4/4"; an incomplete last frame is left out.
Lines BoardMoves(const Bytes& bytes)
{
    Lines moves;
    // Each call starts from a queen, whatever the stream set earlier. Bytes taken from the middle
    // of a stream therefore show another kind only if they contain its frame.
    int32_t kind = KIND_QUEEN;
    size_t at = 0;
    // A frame is 8 bytes of header, type then length, both big-endian, followed by the payload.
    // The check below lets at advance only over complete frames, so it never passes the end and
    // the subtraction cannot wrap.
    while (bytes.size() - at >= 8) {
        const uint32_t type = BigEndianAt(&bytes[at]);
        const uint32_t length = BigEndianAt(&bytes[at + 4]);
        if (bytes.size() - at - 8 < length)
            break;
        const unsigned char* payload = &bytes[at + 8];
        // The length is tested with the type so that the reads stay inside this frame's payload. A
        // frame matching neither form becomes a line of its own, which makes a comparison with the
        // expected moves fail.
        if (type == MSG_PROMOTION && length == 4)
            kind = (int32_t)BigEndianAt(payload);
        else if (type == MSG_MOVE && length == 2)
            moves.push_back(UciMoveText(CMove(payload[0], payload[1])) + "/"
                            + std::to_string(kind));
        else
            moves.push_back("a frame of type " + std::to_string(type));
        at += 8 + length;
    }
    return moves;
}

// Reads from a spectator until its board has made count moves (or
// nothing comes for 10 s).
Lines ReadMoves(int fd, size_t count)
{
    // Reads a byte at a time because the number of kind frames between moves is not known in
    // advance. Stopping at the byte that completes the last wanted move leaves the next frame
    // unread for later calls.
    Bytes got;
    while (BoardMoves(got).size() < count) {
        const Bytes more = ReadExactly(fd, 1);
        if (more.empty())
            break;
        got.insert(got.end(), more.begin(), more.end());
    }
    return BoardMoves(got);
}

TEST(Spectators, ASpectatorThatEndsItsSendingGoesOnWatching)
{
    CRelayGame game(true);
    game.JoinBlack();
    const int spectator = game.Spectate();
    Play(game, SIDE_WHITE, Move("e2", "e4"));
    ASSERT_EQ(Move("e2", "e4"), ReadExactly(spectator, 10));
    shutdown(spectator, SHUT_WR);
    // Lets the relay meet the end of the spectator's sending before the next moves, so that these
    // are delivered to a spectator already half closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Play(game, SIDE_BLACK, Kind(KIND_CASTLE) + Move("e7", "e5"));
    Play(game, SIDE_WHITE, Move("g1", "f3"));
    // White's move shows a queen again although black had set a castle (3). ReadMoves carries the
    // 3 forward, so the 4 can only come from a kind frame sent ahead of g1f3.
    EXPECT_EQ((Lines{"e7e5/3", "g1f3/4"}), ReadMoves(spectator, 2));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));
    game.Leave(SIDE_BLACK);
    EXPECT_TRUE(SeesEnd(spectator));
    game.Finish();
    // The descriptor is still open when the relay ends, so a leave line here could only come from
    // mistaking the half close for a departure.
    EXPECT_EQ(0u, CountStarting(game.Lines(), "Spectator 1 has left."));
    close(spectator);
}

TEST(Spectators, ARunOfPromotionMessagesIsKeptAsItsLastAndTheSpectatorsStay)
{
    CRelayGame game(true);
    game.JoinBlack();
    const int watching = game.Spectate();
    Play(game, SIDE_WHITE, Move("e2", "e4"));
    Play(game, SIDE_BLACK, Move("e7", "e5"));
    // Twelve megabytes of white's promotion messages, the last a knight,
    // then white's move.
    const int32_t kinds[] = {KIND_CASTLE, KIND_BISHOP, KIND_QUEEN, KIND_KNIGHT};
    Bytes burst;
    // The last index, 999999, leaves 3 when divided by 4, which picks the knight. A million frames
    // of 12 bytes and one move make 12000010 bytes.
    for (int i = 0; i < 1000000; ++i) {
        const Bytes kind = Kind(kinds[i % 4]);
        burst.insert(burst.end(), kind.begin(), kind.end());
    }
    burst = burst + Move("g1", "f3");
    // SendAll blocks, so black has to read at the same time or the burst would be held back and
    // never finish. The second thread does the same for the spectator, counting moves since the
    // number of kind frames it receives is not fixed.
    std::thread drain([&] { ReadExactly(game.black, burst.size()); });
    Lines seen;
    std::thread watch([&] { seen = ReadMoves(watching, 3); });
    SendAll(game.white, burst);
    drain.join();
    watch.join();
    EXPECT_EQ((Lines{"e2e4/4", "e7e5/4", "g1f3/1"}), seen);
    // A spectator joining now is given the moves and the one kind in force.
    const int late = game.Spectate();
    // The run shrinks to one knight frame, 42 bytes in all. The first two moves carry no kind
    // because the queen is in force from the start.
    const Bytes history =
        Move("e2", "e4") + Move("e7", "e5") + Kind(KIND_KNIGHT) + Move("g1", "f3");
    EXPECT_EQ(history, ReadExactly(late, history.size()));
    Play(game, SIDE_BLACK, Move("b8", "c6"));
    EXPECT_EQ(Kind(KIND_QUEEN) + Move("b8", "c6"), ReadExactly(late, 22));
    EXPECT_EQ((Lines{"b8c6/4"}), ReadMoves(watching, 1));
    close(late);
    close(watching);
}

TEST(Spectators, PastTheHistorysBoundNewSpectatorsAreRefusedAndThoseWatchingGoOn)
{
    CRelayGame game(true);
    game.JoinBlack();
    const int watching = game.Spectate();
    // White's moves, 10 bytes each, past the bound, in pieces that black
    // and the spectator take as they come.
    Bytes piece;
    const Bytes move = Move("g1", "f3");
    for (int i = 0; i < 5000; ++i)
        piece.insert(piece.end(), move.begin(), move.end());
    // The division rounds down, so two pieces are added to go past the bound. With the 16 MiB
    // named in the expected line, 16777216 / 50000 gives 335, so 337 pieces carry 16850000 bytes.
    const size_t pieces = CSpectators::MAX_HISTORY / piece.size() + 2;
    std::thread drain([&] { ReadExactly(game.black, pieces * piece.size(), 60000); });
    size_t wrong = 0;
    for (size_t i = 0; i < pieces; ++i) {
        SendAll(game.white, piece);
        // Taking each piece before the next is sent keeps at most 50000 bytes waiting for this
        // spectator, well under the 256 KiB that would cut it off. The comparison yields 0 or 1,
        // so wrong counts the pieces that differ.
        wrong += ReadExactly(watching, piece.size()) != piece;
    }
    drain.join();
    EXPECT_EQ(0u, wrong);
    const int refused = game.Spectate();
    EXPECT_TRUE(ReadExactly(refused, 1, 5000).empty());
    close(refused);
    Play(game, SIDE_BLACK, Move("b8", "c6"));
    // No kind frame comes before the move, since neither player has set one and the queen still
    // stands.
    EXPECT_EQ(Move("b8", "c6"), ReadExactly(watching, 10));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black, 30000));
    game.Leave(SIDE_BLACK);
    EXPECT_TRUE(SeesEnd(watching));
    game.Finish();
    const Lines lines = game.Lines();
    EXPECT_EQ(1u, CountStarting(lines,
                                "The game's messages pass 16 MiB: new spectators are "
                                "refused; those watching go on."));
    EXPECT_EQ(1u, CountStarting(lines,
                                "A spectator from 127.0.0.1 was refused: the game's "
                                "messages pass 16 MiB."));
    EXPECT_EQ(0u, CountStarting(lines, "Spectator 1 is cut off"));
    close(watching);
}

TEST(Spectators, TheHistoryHeldStaysWithinItsBound)
{
    // Without spectators nothing is held once no new one can be given the
    // game; promotion runs never add more than one frame between moves.
    struct CCase {
        const char* what;
        Bytes frames;
        size_t times;
        size_t mostHeld;
    };
    // The first case goes about 1000 bytes past the bound. The second adds two million kind frames
    // but may hold only one, 12 bytes. The third adds 34 bytes a round and may hold 22, a kind and
    // a move.
    const CCase cases[] = {
        {"moves past the bound", Move("g1", "f3"), CSpectators::MAX_HISTORY / 10 + 100,
         CSpectators::MAX_HISTORY},
        {"a run of kinds", Kind(KIND_CASTLE) + Kind(KIND_KNIGHT), 1000000, 12},
        {"a kind before each move", Kind(KIND_CASTLE) + Kind(KIND_BISHOP) + Move("a2", "a3"), 10000,
         22 * 10000},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Driven directly on the test's thread, without a relay, so the size can be read after
        // each step.
        CSpectators spectators(-1);
        CEvents lines;
        size_t most = 0;
        for (size_t i = 0; i < test.times; ++i) {
            spectators.Add(test.frames, lines);
            spectators.Serve(nullptr, lines);
            // The peak is kept rather than the final size, because a history dropped later would
            // hide an earlier excess.
            most = std::max(most, spectators.History().size());
        }
        EXPECT_LE(most, test.mostHeld);
    }
}

TEST(Spectators, AStalledSpectatorIsCutOffAndThePlayersGoOn)
{
    CRelayGame game(true);
    game.JoinBlack();
    // A small receive buffer leaves the kernel little room to absorb the moves, so they pile up in
    // the relay: 500000 bytes are sent against a limit of 262144.
    const int stalled = game.Spectate(4096);
    const int reading = game.Spectate();
    // Moves that the judge plays and spectators receive, 10 bytes each:
    // more than the 256 KiB a stalled spectator may have waiting.
    Bytes moves;
    const Bytes move = Move("g1", "f3");
    for (int i = 0; i < 50000; ++i)
        moves.insert(moves.end(), move.begin(), move.end());
    // Black and the second spectator must both read while white sends: black so that the flood is
    // not held back, the spectator so that it is not cut off like the stalled one. seen is looked
    // at only after its thread is joined.
    std::thread drain([&] { ReadExactly(game.black, moves.size()); });
    Bytes seen;
    std::thread watch([&] { seen = ReadExactly(reading, moves.size()); });
    SendAll(game.white, moves);
    drain.join();
    watch.join();
    EXPECT_EQ(moves.size(), seen.size()) << "the reading spectator gets every move";
    // The stalled one was cut off: what it can still read ends.
    EXPECT_TRUE(SeesEnd(stalled));
    Play(game, SIDE_BLACK, Move("b8", "c6"));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));
    game.Leave(SIDE_BLACK);
    game.Finish();
    // Spectators are numbered in the order they connect, so 1 is the stalled one and 2 the one
    // that reads.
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
    ASSERT_EQ(10u, ReadExactly(spectator, 10).size());
    // Reset also closes the descriptor, which is why the test does not close it at the end.
    Reset(spectator);
    Play(game, SIDE_BLACK, Move("e7", "e5"));
    Play(game, SIDE_WHITE, Move("g1", "f3"));
    game.Leave(SIDE_BLACK);
    EXPECT_TRUE(SeesEnd(game.white));
    game.Leave(SIDE_WHITE);
    EXPECT_EQ(SIDE_BLACK, game.Finish());
    // The spectator's coming and going may fall between any two moves.
    Lines lines = game.Lines();
    EXPECT_EQ(1u, CountStarting(lines, "Spectator 1 has left."));
    // remove_if moves the kept lines to the front in their order and erase cuts off the rest. The
    // lengths 10 and 16 are those of the two prefixes, so what remains is the game's own lines.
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
    // Sent without waiting for black, so that white's end follows directly on its last frame.
    SendAll(game.white, Move("e2", "e4"));
    game.Leave(SIDE_WHITE);
    EXPECT_EQ(Move("e2", "e4"), ReadExactly(game.black, 10));
    EXPECT_TRUE(SeesEnd(game.black));
    game.Leave(SIDE_BLACK);  // the game is over once both directions have ended
    // The spectator reads nothing until both players have gone, so the move must still reach it
    // ahead of the close.
    EXPECT_EQ(Move("e2", "e4"), ReadExactly(spectator, 10));
    EXPECT_TRUE(SeesEnd(spectator));
    close(spectator);
    EXPECT_EQ(SIDE_WHITE, game.Finish());
}

}  // namespace
