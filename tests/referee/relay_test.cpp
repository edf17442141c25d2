// The relay between two loopback ends standing for the server and the
// client: what it forwards, when it ends, how it holds a flood back.
#include "programs/referee/relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "notation/notation.h"
#include "tests/referee/relay_game.h"

namespace {

using Lines = std::vector<std::string>;

bool Contains(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

Bytes RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (unsigned char& byte : bytes)
        byte = (unsigned char)random();
    return bytes;
}

// Sends bytes in pieces of random sizes while reading everything that
// arrives, until the other end has sent expected bytes; returns them.
Bytes Talk(int fd, const Bytes& bytes, size_t expected, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes got;
    size_t sent = 0;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    while (sent < bytes.size() || got.size() < expected) {
        pollfd watch = {fd, (short)(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
        if (poll(&watch, 1, 10000) <= 0)
            break;
        if (sent < bytes.size() && (watch.revents & POLLOUT)) {
            const size_t piece = std::min<size_t>(bytes.size() - sent, 1 + random() % 5000);
            const ssize_t n = send(fd, bytes.data() + sent, piece, MSG_NOSIGNAL);
            if (n > 0)
                sent += (size_t)n;
        }
        if (watch.revents & POLLIN) {
            unsigned char buffer[65536];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            got.insert(got.end(), buffer, buffer + n);
        }
    }
    return got;
}

TEST(Relay, EveryByteOfBothDirectionsIsForwardedUnchangedAndInOrder)
{
    // Frames the judge reads, a frame longer than it reads, then bytes
    // that are no frames at all: the relay forwards them all the same.
    const Bytes firstMove = Move("e2", "e4");
    const Bytes fromWhite =
        firstMove + Frame(9, 70000, Bytes(70000, 7)) + Kind(1) + RandomBytes(3 << 20, 1);
    const Bytes fromBlack = Move("e7", "e5") + Frame(0, {}) + RandomBytes(3 << 20, 2);
    CRelayGame game;
    game.JoinBlack();
    // White's first move has reached black before black sends anything, so
    // that the judge meets the moves in the order of the game; then both
    // sides talk at once.
    SendAll(game.white, firstMove);
    Bytes blackGot = ReadExactly(game.black, firstMove.size());
    const Bytes whiteRest(fromWhite.begin() + (long)firstMove.size(), fromWhite.end());
    std::thread blackSide([&] {
        const Bytes got = Talk(game.black, fromBlack, whiteRest.size(), 3);
        blackGot.insert(blackGot.end(), got.begin(), got.end());
    });
    const Bytes whiteGot = Talk(game.white, whiteRest, fromBlack.size(), 4);
    blackSide.join();
    EXPECT_TRUE(whiteGot == fromBlack);
    EXPECT_TRUE(blackGot == fromWhite);
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));
    game.Leave(SIDE_BLACK);  // as the program does on "Connection lost."
    EXPECT_EQ(SIDE_WHITE, game.Finish());
    EXPECT_EQ("e2e4/4", game.keeper.played.at(0));
}

TEST(Relay, WhitesMovesBeforeBlackJoinsArriveInOrderWhenItJoins)
{
    CRelayGame game;
    const Bytes early = Move("e2", "e4") + Kind(2) + Move("d2", "d4");
    SendAll(game.white, early);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    game.JoinBlack();
    EXPECT_EQ(early, ReadExactly(game.black, early.size()));
    SendAll(game.black, Move("e7", "e5"));
    EXPECT_EQ(Move("e7", "e5"), ReadExactly(game.white, 10));
    game.Leave(SIDE_BLACK);
    EXPECT_TRUE(SeesEnd(game.white));
    game.Leave(SIDE_WHITE);
    EXPECT_EQ(SIDE_BLACK, game.Finish());
    EXPECT_EQ((Lines{"e2e4/4", "d2d4/2", "e7e5/4"}), game.keeper.played);
}

TEST(Relay, ASideLeavingEndsTheGameAndTheOtherSideSeesTheEnd)
{
    struct CLeaving {
        int side;
        bool reset;
    };
    for (const CLeaving leaving : {CLeaving{SIDE_WHITE, false}, CLeaving{SIDE_WHITE, true},
                                   CLeaving{SIDE_BLACK, false}, CLeaving{SIDE_BLACK, true}}) {
        SCOPED_TRACE(std::string(ColourName(leaving.side))
                     + (leaving.reset ? " resets" : " closes"));
        CRelayGame game;
        game.JoinBlack();
        const int stays = leaving.side == SIDE_WHITE ? game.black : game.white;
        const int leaves = leaving.side == SIDE_WHITE ? game.white : game.black;
        // The stayer's bytes the leaver never reads, then the leaver's last
        // move: it is delivered before the end.
        SendAll(stays, Move("a2", "a3"));
        ASSERT_EQ(10u, ReadExactly(leaves, 10).size());
        SendAll(stays, Move("b2", "b3"));
        SendAll(leaves, Move("h7", "h6"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        game.Leave(leaving.side, leaving.reset);
        if (!leaving.reset) {  // a reset may overtake the bytes sent before it
            EXPECT_EQ(Move("h7", "h6"), ReadExactly(stays, 10));
        }
        // An orderly end, not a reset, so the program prints "Connection
        // lost." as it does when its peer leaves.
        EXPECT_TRUE(SeesEnd(stays));
        game.Leave(OtherColour(leaving.side));  // as the program does on "Connection lost."
        EXPECT_EQ(leaving.side, game.Finish());
        EXPECT_TRUE(Contains(game.Lines(), std::string(ColourName(leaving.side)) + " has left."));
    }
}

TEST(Relay, WhiteLeavingBeforeBlackJoinsEndsTheGame)
{
    CRelayGame game;
    SendAll(game.white, Move("e2", "e4"));
    game.Leave(SIDE_WHITE);
    EXPECT_EQ(SIDE_WHITE, game.Finish());
    EXPECT_EQ((Lines{"e2e4/4", "white has left."}), game.Lines());
}

// Sends from fd without blocking until the sends have made no progress for
// a while; returns how many bytes were taken.
size_t SendUntilHeldBack(int fd, const Bytes& piece)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    size_t total = 0;
    for (;;) {
        pollfd watch = {fd, POLLOUT, 0};
        if (poll(&watch, 1, 300) <= 0)
            return total;  // held back
        const ssize_t sent = send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
        if (sent > 0)
            total += (size_t)sent;
        if (total > (size_t)256 << 20)
            return total;  // not held back at all
    }
}

TEST(Relay, AFloodIsHeldBackWhileTheOtherSideDoesNotRead)
{
    CRelayGame game;
    game.JoinBlack();
    const Bytes frame = Frame(3, {1, 2});  // ignored by the judge
    Bytes piece;
    for (int i = 0; i < 6000; ++i)
        piece.insert(piece.end(), frame.begin(), frame.end());
    const size_t flooded = SendUntilHeldBack(game.white, piece);
    // Held back by the kernel's buffers and the relay's 64 KiB, long before
    // the 256 MiB the flood would send; then black reads all of it, intact.
    EXPECT_LT(flooded, (size_t)64 << 20);
    size_t got = 0;
    size_t wrong = 0;
    while (got < flooded) {
        const Bytes bytes = ReadExactly(game.black, std::min<size_t>(flooded - got, 1 << 20));
        if (bytes.empty())
            break;
        for (size_t i = 0; i < bytes.size(); ++i)
            wrong += bytes[i] != frame[(got + i) % frame.size()];
        got += bytes.size();
    }
    EXPECT_EQ(0u, wrong);
    EXPECT_EQ(flooded, got);
    // The other direction was never held up.
    SendAll(game.black, Move("e7", "e5"));
    EXPECT_EQ(Move("e7", "e5"), ReadExactly(game.white, 10));
}

// Sends moves from fd in pieces, each taken by the other end's kernel
// before the next (nothing waits in fd's own socket), count bytes in all.
void SendTaken(int fd, size_t count)
{
    Bytes piece;
    for (int i = 0; i < 400; ++i)
        piece = piece + Move("a2", "a3");
    for (size_t sent = 0; sent < count; sent += piece.size()) {
        SendAll(fd, piece);
        int unsent = 1;
        for (int wait = 0; wait < 500 && unsent != 0; ++wait) {
            if (ioctl(fd, SIOCOUTQ, &unsent) != 0)
                FAIL() << "SIOCOUTQ failed";
            if (unsent != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(0, unsent) << "the relay's socket took no more after " << sent << " bytes";
    }
}

TEST(Relay, ASideThatLeavesWhileItsBytesAreHeldBackIsSeenAtOnce)
{
    struct CLeaving {
        int side;
        bool reset;
    };
    for (const CLeaving leaving : {CLeaving{SIDE_WHITE, false}, CLeaving{SIDE_WHITE, true},
                                   CLeaving{SIDE_BLACK, false}, CLeaving{SIDE_BLACK, true}}) {
        SCOPED_TRACE(std::string(ColourName(leaving.side))
                     + (leaving.reset ? " resets" : " closes"));
        CRelayGame game(false, CSeats(), 16 * 1024);
        game.JoinBlack();
        const int leaves = leaving.side == SIDE_WHITE ? game.white : game.black;
        // 512 KB of moves the other side never reads: far more than it and
        // the relay's way to it take, so the relay holds the rest back,
        // unread.
        const size_t sent = 512000;
        SendTaken(leaves, sent);
        game.Leave(leaving.side, leaving.reset);
        // Seen with the other side still not reading: the game is over once
        // that side has had its time to take the last bytes.
        const bool ended = game.EndsWithin(CRelay::CLOSING_MS + 8000);
        EXPECT_TRUE(ended);
        if (!ended)
            game.Leave(OtherColour(leaving.side));
        game.Finish();
        const Lines lines = game.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(std::string(ColourName(leaving.side)) + " has left.", lines.back());
        // Every move it sent before it closed is on the scoresheet.
        if (!leaving.reset) {
            EXPECT_EQ(sent / 10, game.keeper.played.size());
        }
    }
}

TEST(Relay, AHalfCloseIsPassedOnAndTheOtherDirectionGoesOn)
{
    for (const int side : {SIDE_WHITE, SIDE_BLACK}) {
        SCOPED_TRACE(std::string(ColourName(side)) + " ends its sending");
        CRelayGame game;
        game.JoinBlack();
        int& ends = side == SIDE_WHITE ? game.white : game.black;
        int& other = side == SIDE_WHITE ? game.black : game.white;
        if (side == SIDE_BLACK) {
            SendAll(game.white, Move("e2", "e4"));
            ASSERT_EQ(Move("e2", "e4"), ReadExactly(game.black, 10));
        }
        // Its last move, then the end of its sending: the other side gets
        // the move, then the end.
        const Bytes last = side == SIDE_WHITE ? Move("e2", "e4") : Move("e7", "e5");
        SendAll(ends, last);
        shutdown(ends, SHUT_WR);
        EXPECT_EQ(last, ReadExactly(other, 10));
        EXPECT_TRUE(SeesEnd(other));
        // The other side's moves still reach it, after any pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(CRelay::CLOSING_MS + 200));
        const Bytes reply = Kind(KIND_KNIGHT) + Move("g1", "f3");
        SendAll(other, reply);
        EXPECT_EQ(reply, ReadExactly(ends, reply.size()));
        // Then that side closes too: the game is over.
        close(other);
        other = -1;
        EXPECT_TRUE(SeesEnd(ends));
        EXPECT_EQ(side, game.Finish());
        const Lines lines = game.Lines();
        EXPECT_EQ(1u, std::count(lines.begin(), lines.end(),
                                 std::string(ColourName(side)) + " has left."));
        EXPECT_EQ(0u, std::count(lines.begin(), lines.end(),
                                 std::string(ColourName(OtherColour(side))) + " has left."));
        EXPECT_EQ(side == SIDE_WHITE ? 2u : 3u, game.keeper.played.size());
        EXPECT_EQ("g1f3/1", game.keeper.played.back());
    }
}

TEST(Relay, AClientThatEndsBeforeBlackPlaysIsNotTheEndOfTheGame)
{
    // How a connection on the client port may end, and what it read of
    // white's frames first.
    struct CEnding {
        const char* what;
        bool reset;
        size_t reads;
    };
    const CEnding endings[] = {
        {"connects and closes", false, 0},
        {"connects and is reset", true, 0},
        {"reads a frame and a half, then closes", false, 15},
        {"reads everything, then is reset", true, 20},
    };
    const std::string waiting =
        "A connection on the client port ended before black played; waiting for black.";
    for (const CEnding& ending : endings) {
        SCOPED_TRACE(ending.what);
        CRelayGame game;
        const Bytes first = Move("e2", "e4") + Kind(KIND_KNIGHT);
        SendAll(game.white, Move("e2", "e4"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Two connections end before black plays, the second after white
        // has sent more.
        for (int i = 0; i < 2; ++i) {
            const int passing = game.ConnectClient();
            const size_t reads = std::min<size_t>(ending.reads, 10 + 12 * i);
            if (reads > 0) {
                ASSERT_EQ(reads, ReadExactly(passing, reads).size());
            }
            if (ending.reset)
                Reset(passing);
            else
                close(passing);
            if (i == 0)
                SendAll(game.white, Kind(KIND_KNIGHT));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The next client is given every frame white has sent.
        game.JoinBlack();
        EXPECT_EQ(first, ReadExactly(game.black, first.size()));
        SendAll(game.black, Move("e7", "e5"));
        EXPECT_EQ(Move("e7", "e5"), ReadExactly(game.white, 10));
        SendAll(game.white, Move("g1", "f3"));
        EXPECT_EQ(Move("g1", "f3"), ReadExactly(game.black, 10));
        // Once black has played, its end is the game's.
        game.Leave(SIDE_BLACK);
        EXPECT_TRUE(SeesEnd(game.white));
        game.Leave(SIDE_WHITE);
        EXPECT_EQ(SIDE_BLACK, game.Finish());
        const Lines lines = game.Lines();
        EXPECT_EQ(2u, std::count(lines.begin(), lines.end(), waiting));
        EXPECT_EQ(3u, std::count(lines.begin(), lines.end(), "Black has joined from 127.0.0.1."));
        EXPECT_EQ("black has left.", lines.back());
        EXPECT_EQ((Lines{"e2e4/4", "e7e5/4", "g1f3/1"}), game.keeper.played);
    }
}

}  // namespace

// A resumed game's frames go to white at once and to black when it joins,
// before anything either sends; a client connection that ends before black
// plays takes none of white's away, even while white has not taken them
// all.
TEST(Relay, AResumedGamesFramesGoToBothSidesFirst)
{
    Bytes resumed;
    for (int i = 0; i < 5000; ++i) {
        const Bytes move = i % 4 == 0   ? Move("g1", "f3")
                           : i % 4 == 1 ? Move("g8", "f6")
                           : i % 4 == 2 ? Move("f3", "g1")
                                        : Move("f6", "g8");
        resumed.insert(resumed.end(), move.begin(), move.end());
    }
    CRelayGame game(false, CSeats(), 4096, false, resumed);
    // White does not read yet: most of its frames wait in the relay.
    const int passing = game.ConnectClient();
    EXPECT_EQ(100u, ReadExactly(passing, 100).size());
    close(passing);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(resumed, ReadExactly(game.white, resumed.size()));
    game.JoinBlack();
    EXPECT_EQ(resumed, ReadExactly(game.black, resumed.size()));
    SendAll(game.white, Move("e2", "e4"));
    EXPECT_EQ(Move("e2", "e4"), ReadExactly(game.black, 10));
    SendAll(game.black, Move("e7", "e5"));
    EXPECT_EQ(Move("e7", "e5"), ReadExactly(game.white, 10));
    game.Leave(SIDE_BLACK);
    EXPECT_TRUE(SeesEnd(game.white));
    game.Leave(SIDE_WHITE);
    game.Finish();
    // The resumed moves are the record's already: only the new ones are
    // judged.
    EXPECT_EQ((Lines{"e2e4/4", "e7e5/4"}), game.keeper.played);
    const Lines lines = game.Lines();
    EXPECT_EQ(1u, std::count(lines.begin(), lines.end(),
                             "A connection on the client port ended before black played; "
                             "waiting for black."));
}
