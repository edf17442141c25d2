#include "programs/engine_peer/peer_game.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_error.h"
#include "game/time_control.h"
#include "net/socket.h"
#include "net/receiver.h"
#include "notation/uci_move.h"
#include "programs/engine_peer/peer_clock.h"
#include "tests/chess/position.h"
#include "tests/net/net_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const FAKE = FAKE_ENGINE;

std::vector<unsigned char> MoveFrame(const char* text)
{
    const CMove m = Mv(text);
    return Frame(MSG_MOVE, {m.from, m.to});
}

std::vector<unsigned char> PromotionFrame(unsigned char kind)
{
    return Frame(MSG_PROMOTION, {0, 0, 0, kind});
}

CNetMessage MessageOf(const std::vector<unsigned char>& frame)
{
    const uint32_t type =
        ((uint32_t)frame[0] << 24) | (frame[1] << 16) | (frame[2] << 8) | frame[3];
    return CNetMessage(type, (uint32_t)frame.size() - 8, frame.data() + 8);
}

// A game of the engine peer, with the fake engine, against the test, which
// plays the peer's side with raw frames over a socket pair and keeps its
// own board as a window would (every frame applied with ApplyMessage).
class Game {
public:
    Game()
    {
        char pattern[] = "/tmp/peer_game_test.XXXXXX";
        const int fd = mkstemp(pattern);
        EXPECT_GE(fd, 0);
        close(fd);
        log = pattern;
        // A peer read that waits this long has failed rather than hung.
        const timeval limit = {30, 0};
        setsockopt(pair.theirs, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~Game()
    {
        if (thread.joinable()) {
            pair.CloseTheirs();
            thread.join();
        }
        std::remove(log.c_str());
    }

    // Starts the game: the engine plays colour and answers each "go" with
    // the next of replies (see fake_engine.cpp).
    // With control, the engine plays on the clock; with feed, on the
    // figures of the events the test writes to feedPair.theirs.
    void Start(int colour, std::vector<std::string> replies, int movetimeMs = 20,
               const char* control = nullptr, bool feed = false)
    {
        std::vector<std::string> command = {FAKE, "--log", log};
        command.insert(command.end(), replies.begin(), replies.end());
        engine.reset(new CUciEngine(command, 20, 300, 50));
        record.reset(new CGameRecord(CPgnTags(), pgnPath));
        writer.reset(new CRecordWriter(*record));
        if (control)
            clock.reset(new CPeerClock(*CTimeControl::Parse(control), colour,
                                       feed ? CSocket(feedPair.ours) : CSocket()));
        game.reset(new CPeerGame(stream, *engine, colour, movetimeMs, out, *writer, clock.get()));
        thread = std::thread([this] {
            try {
                game->Play();
            } catch (const CEngineError& e) {
                error = "engine: " + e.message;
            } catch (const CGameError& e) {
                error = "game: " + e.message;
            } catch (const CRecordError& e) {
                error = "record: " + e.message;
            } catch (const CNetworkException& e) {
                error = "network: " + e.message;
            }
            done = true;
        });
    }

    void PeerSends(const std::vector<unsigned char>& frame)
    {
        WriteRaw(pair.theirs, frame);
        ApplyMessage(MessageOf(frame), mirror);
    }
    void PeerMoves(const char* text) { PeerSends(MoveFrame(text)); }

    // Reads the next frame the engine peer sends and applies it to mirror.
    std::vector<unsigned char> Received()
    {
        std::vector<unsigned char> frame = ReadRaw(pair.theirs, 8);
        if (frame.size() != 8)
            return frame;
        const uint32_t length =
            ((uint32_t)frame[4] << 24) | (frame[5] << 16) | (frame[6] << 8) | frame[7];
        const std::vector<unsigned char> payload = ReadRaw(pair.theirs, length);
        frame.insert(frame.end(), payload.begin(), payload.end());
        ApplyMessage(MessageOf(frame), mirror);
        return frame;
    }

    // The peer leaves; returns the game's error, empty after a normal end.
    std::string Finish()
    {
        pair.CloseTheirs();
        thread.join();
        return error;
    }

    // Waits for the game to end by itself (after a fault). One that goes
    // on is a failure, and the peer leaves to end it.
    std::string Ended()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!done) {
            ADD_FAILURE() << "the game did not end";
            pair.CloseTheirs();
        }
        thread.join();
        return error;
    }

    // Nothing more was sent to the peer.
    bool NothingSent()
    {
        unsigned char byte;
        return recv(pair.theirs, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }

    // The lines the engine received.
    std::vector<std::string> EngineLines()
    {
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // What the referee's feed would say, one line.
    void FeedSays(const std::string& line)
    {
        const std::string text = line + "\n";
        WriteRaw(feedPair.theirs, std::vector<unsigned char>(text.begin(), text.end()));
    }

    // The engine's "go" lines.
    std::vector<std::string> Gos()
    {
        std::vector<std::string> gos;
        for (const std::string& line : EngineLines())
            if (line.compare(0, 3, "go ") == 0)
                gos.push_back(line);
        return gos;
    }

    std::vector<std::string> Positions()
    {
        std::vector<std::string> positions;
        for (const std::string& line : EngineLines())
            if (line.compare(0, 13, "position fen ") == 0)
                positions.push_back(line.substr(13));
        return positions;
    }

    SocketPair pair;
    CPairStream stream{pair.ours};  // closes ours
    std::string log;
    std::unique_ptr<CUciEngine> engine;
    std::string pgnPath;  // the record file, if any, set before Start
    std::unique_ptr<CGameRecord> record;
    std::unique_ptr<CRecordWriter> writer;
    SocketPair feedPair;  // ours is the clock's, once Start gives it one
    std::unique_ptr<CPeerClock> clock;
    std::unique_ptr<CPeerGame> game;
    std::ostringstream out;
    std::thread thread;
    std::atomic<bool> done{false};
    std::string error;  // written by thread before done
    CBoard mirror;
};

TEST(PeerGame, AnUnderPromotionIsAnnouncedAroundItsMoveAndUndoneAfterIt)
{
    Game g;
    g.Start(COLOUR_WHITE, {"a2a4", "a4b5", "b5a6", "a6b7", "b7a8n"});
    EXPECT_EQ(MoveFrame("a2a4"), g.Received());
    g.PeerMoves("b7b5");
    EXPECT_EQ(MoveFrame("a4b5"), g.Received());
    g.PeerMoves("a7a6");
    EXPECT_EQ(MoveFrame("b5a6"), g.Received());
    g.PeerMoves("c8b7");
    EXPECT_EQ(MoveFrame("a6b7"), g.Received());
    g.PeerMoves("b8c6");
    EXPECT_EQ(PromotionFrame(KIND_KNIGHT), g.Received());
    EXPECT_EQ(MoveFrame("b7a8"), g.Received());
    EXPECT_EQ(PromotionFrame(KIND_QUEEN), g.Received());
    EXPECT_EQ("", g.Finish());

    EXPECT_EQ("a2a4\nb7b5\na4b5\na7a6\nb5a6\nc8b7\na6b7\nb8c6\nb7a8n\n", g.out.str());
    const CBasePiece& a8 = *g.game->Board().squares[0][7];
    EXPECT_EQ(KIND_KNIGHT, a8.GetKind());
    EXPECT_EQ(COLOUR_WHITE, a8.colour);
    // The peer's board made the same piece, and both promote to queens again.
    EXPECT_EQ(Describe(g.mirror), Describe(g.game->Board()));
    EXPECT_EQ(KIND_QUEEN, g.game->Board().promotion);
    const std::vector<std::string> positions = g.Positions();
    ASSERT_EQ(5u, positions.size());
    EXPECT_EQ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", positions[0]);
    EXPECT_EQ("r2qkbnr/1Ppppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR w KQkq - 1 5", positions[4]);
}

TEST(PeerGame, ThePeersMessagesAreAppliedUncheckedAsTheWindowsDo)
{
    Game g;
    g.Start(COLOUR_BLACK, {"h7h6", "g8f6"});
    g.PeerMoves("a2a7");  // forced: the pawn jumps and takes
    EXPECT_EQ(MoveFrame("h7h6"), g.Received());
    g.PeerSends(Frame(7, {1, 2, 3}));  // an unknown type is ignored
    g.PeerSends(PromotionFrame(KIND_BISHOP));
    g.PeerMoves("a7b8");
    EXPECT_EQ(MoveFrame("g8f6"), g.Received());
    EXPECT_EQ("", g.Finish());

    EXPECT_EQ("a2a7\nh7h6\na7b8b\ng8f6\n", g.out.str());
    EXPECT_EQ(Describe(g.mirror), Describe(g.game->Board()));
    EXPECT_EQ(KIND_BISHOP, g.game->Board().promotion);  // the peer's own setting
    const std::vector<std::string> positions = g.Positions();
    ASSERT_EQ(2u, positions.size());
    EXPECT_EQ("rnbqkbnr/Pppppppp/8/8/8/8/1PPPPPPP/RNBQKBNR b KQkq - 0 1", positions[0]);
    EXPECT_EQ("rBbqkbnr/1pppppp1/7p/8/8/8/1PPPPPPP/RNBQKBNR b KQkq - 0 2", positions[1]);
}

TEST(PeerGame, TheEngineWithoutAMoveSaysSoAndTheGameGoesOnUntilThePeerLeaves)
{
    Game g;
    g.Start(COLOUR_WHITE, {"f2f3", "g2g4", "none"});
    EXPECT_EQ(MoveFrame("f2f3"), g.Received());
    g.PeerMoves("e7e5");
    EXPECT_EQ(MoveFrame("g2g4"), g.Received());
    g.PeerMoves("d8h4");
    g.PeerMoves("a7a6");  // still read and applied, out of turn as it is
    EXPECT_EQ("", g.Finish());
    // The mated side is still in check when it is not its turn any more.
    EXPECT_EQ(
        "f2f3\ne7e5\ng2g4\nd8h4\nCheckmate: black wins.\na7a6\n"
        "No longer chess: white is in check although it is black's turn.\n",
        g.out.str());
    EXPECT_EQ(Describe(g.mirror), Describe(g.game->Board()));
}

// The engine plays black and mates on its second move; the game is over.
void PlayFoolsMateAgainstTheEngine(Game& g)
{
    g.Start(COLOUR_BLACK, {"e7e5", "d8h4"});
    g.PeerMoves("f2f3");
    EXPECT_EQ(MoveFrame("e7e5"), g.Received());
    g.PeerMoves("g2g4");
    EXPECT_EQ(MoveFrame("d8h4"), g.Received());
    EXPECT_EQ("", g.Finish());
}

// Every ending is announced right after its move, whichever side made it
// and whichever it concerns.
TEST(PeerGame, TheEnginesOwnMateIsAnnounced)
{
    Game g;
    PlayFoolsMateAgainstTheEngine(g);
    EXPECT_EQ("f2f3\ne7e5\ng2g4\nd8h4\nCheckmate: black wins.\n", g.out.str());
}

TEST(PeerGame, ADrawIsAnnouncedAfterThePeersMoveAndTheGameGoesOn)
{
    Game g;
    g.Start(COLOUR_WHITE, {"g1f3", "f3g1", "g1f3", "f3g1", "b1c3"});
    for (const char* reply : {"g8f6", "f6g8", "g8f6", "f6g8"}) {
        g.Received();
        g.PeerMoves(reply);
    }
    EXPECT_EQ(MoveFrame("b1c3"), g.Received());
    EXPECT_EQ("", g.Finish());
    EXPECT_EQ(
        "g1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\n"
        "Threefold repetition: a draw may be claimed.\nb1c3\n",
        g.out.str());
}

TEST(PeerGame, TheRecordIsWrittenAfterEveryMove)
{
    CTempDir dir;
    Game g;
    g.pgnPath = dir.File("game.pgn");
    PlayFoolsMateAgainstTheEngine(g);
    const std::vector<unsigned char> bytes = ReadFileBytes(g.pgnPath);
    EXPECT_EQ(PgnText(g.record->Sheet(), CPgnTags()), std::string(bytes.begin(), bytes.end()));
    EXPECT_NE(std::string::npos, PgnText(g.record->Sheet(), CPgnTags())
                                     .find("\n1. f3 e5 2. g4 Qh4# {Checkmate: black wins.} 0-1\n"));
}

// A record that cannot be written any more (its folder gone, as a full disk
// would fail it) is said in one line; the game goes on to its normal end.
TEST(PeerGame, ARecordThatCannotBeWrittenMidGameIsSaidOnceAndTheGameGoesOn)
{
    CTempDir dir;
    const std::string folder = dir.File("games");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    Game g;
    g.pgnPath = folder + "/game.pgn";
    g.Start(COLOUR_BLACK, {"e7e5", "b8c6", "g8f6"});
    g.PeerMoves("e2e4");
    EXPECT_EQ(MoveFrame("e7e5"), g.Received());
    std::remove(g.pgnPath.c_str());  // if it was written already
    ASSERT_EQ(0, rmdir(folder.c_str()));
    g.PeerMoves("g1f3");
    EXPECT_EQ(MoveFrame("b8c6"), g.Received());
    g.PeerMoves("f1c4");
    EXPECT_EQ(MoveFrame("g8f6"), g.Received());
    EXPECT_EQ("", g.Finish());
    const std::string said = "Unable to write the record " + g.pgnPath
                             + ": No such file or directory; the game goes on, and the record is"
                               " written again when it can be.\n";
    std::string out = g.out.str();
    const size_t at = out.find(said);
    ASSERT_NE(std::string::npos, at) << out;
    out.erase(at, said.size());
    EXPECT_EQ(std::string::npos, out.find("Unable")) << "said twice: " << g.out.str();
    EXPECT_EQ("e2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\n", out);
    EXPECT_EQ(6u, g.record->Sheet().Moves().size());
}

// The engine's move is on disk while the peer thinks, however soon after
// the last write it came: the wait for the peer ends for the write.
TEST(PeerGame, TheLastMoveIsWrittenWhileThePeerIsAwaited)
{
    CTempDir dir;
    Game g;
    g.pgnPath = dir.File("game.pgn");
    g.Start(COLOUR_WHITE, {"e2e4", "g1f3"}, 1);
    EXPECT_EQ(MoveFrame("e2e4"), g.Received());
    g.PeerMoves("e7e5");
    EXPECT_EQ(MoveFrame("g1f3"), g.Received());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    while (text.find("2. Nf3") == std::string::npos
           && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::vector<unsigned char> bytes = ReadFileBytes(g.pgnPath);
        text.assign(bytes.begin(), bytes.end());
    }
    EXPECT_NE(std::string::npos, text.find("\n1. e4 e5 2. Nf3 *\n")) << text;
    EXPECT_EQ("", g.Finish());
}

TEST(PeerGame, APeerGoneBeforeTheEngineMovesIsTheNormalEnd)
{
    Game g;
    g.pair.CloseTheirs();  // sending the first move fails: the peer has left
    g.Start(COLOUR_WHITE, {"e2e4"});
    EXPECT_EQ("", g.Ended());
    EXPECT_EQ("", g.out.str());
}

TEST(PeerGame, EngineFaultsEndTheGameWithoutSendingAnything)
{
    const std::string fake = FAKE;
    const std::string initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const struct {
        const char* reply;
        std::string error;
    } cases[] = {
        {"die", "engine: The engine " + fake + " ended (exit status 3)"},
        {"silent", "engine: The engine " + fake
                       + " did not answer \"go movetime 20\" within"
                         " 320 ms (its thinking time plus 300 ms)"},
        {"e2e5",
         "engine: The engine's move \"e2e5\" is not one white may play in the position " + initial},
        {"e7e5",
         "engine: The engine's move \"e7e5\" is not one white may play in the position " + initial},
        {"zz99",
         "engine: The engine's move \"zz99\" is not one white may play in the position " + initial},
        {"none",
         "engine: The engine answered \"bestmove (none)\" (no move), but white has a move in the"
         " position "
             + initial},
    };
    for (const auto& c : cases) {
        Game g;
        g.Start(COLOUR_WHITE, {c.reply});
        EXPECT_EQ(c.error, g.Ended()) << c.reply;
        EXPECT_TRUE(g.NothingSent()) << c.reply;
        const pid_t pid = g.engine->Pid();
        g.engine.reset();
        EXPECT_EQ(-1, waitpid(pid, nullptr, WNOHANG)) << c.reply;  // reaped
    }
}

// The player's window closing while the engine thinks ends the game at
// once, whatever the thinking time: the engine is told to stop, then to quit.
TEST(PeerGame, APeerGoneWhileTheEngineThinksEndsTheGameAtOnce)
{
    Game g;
    g.Start(COLOUR_WHITE, {"think"}, 60000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g.EngineLines().empty() || g.EngineLines().back() != "go movetime 60000") {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the engine was not asked";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ("", g.Finish());
    EXPECT_EQ("", g.out.str());
    g.engine.reset();
    const std::vector<std::string> lines = g.EngineLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("go movetime 60000", lines[lines.size() - 3]);
    EXPECT_EQ("stop", lines[lines.size() - 2]);
    EXPECT_EQ("quit", lines[lines.size() - 1]);
}

TEST(PeerGame, APositionTheEngineCannotPlayIsAnErrorAndTheEngineIsNotAsked)
{
    const struct {
        std::vector<const char*> moves;  // the peer's, answered by e7e6 after each but the last
        const char* error;
    } cases[] = {
        {{"d1e8"},
         "game: The peer's move d1e8 leaves a position the engine cannot play:"
         " black has no king."},
        {{"e2e4", "e1d7"},
         "game: The peer's move e1d7 leaves a position the engine cannot play:"
         " white is in check although it is black's turn."},
        {{"a2a8"},
         "game: The peer's move a2a8 leaves a position the engine cannot play:"
         " a white pawn stands on a8, on the first or last row."},
    };
    for (const auto& c : cases) {
        Game g;
        g.Start(COLOUR_BLACK, {"e7e6"});
        for (size_t i = 0; i < c.moves.size(); ++i) {
            g.PeerMoves(c.moves[i]);
            if (i + 1 < c.moves.size()) {
                EXPECT_EQ(MoveFrame("e7e6"), g.Received());
            }
        }
        EXPECT_EQ(c.error, g.Ended());
        EXPECT_EQ(c.moves.size() - 1, g.Positions().size()) << c.error;
    }
}

// The figures of a "go wtime W btime B winc I binc I" line.
struct CGo {
    long long white = -1, black = -1, whiteIncrement = -1, blackIncrement = -1;
};

CGo ReadGo(const std::string& line)
{
    CGo go;
    std::sscanf(line.c_str(), "go wtime %lld btime %lld winc %lld binc %lld", &go.white, &go.black,
                &go.whiteIncrement, &go.blackIncrement);
    return go;
}

const char JOINED[] = R"({"type":"joined","side":"black","white_ms":60000,"black_ms":60000})";
const char E4[] = R"({"type":"move","ply":1,"side":"white","text":"1. e4","san":"e4","uci":"e2e4",)"
                  R"("fen":"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",)"
                  R"("white_ms":55555,"black_ms":44444})";

// Without the referee's feed the engine peer keeps the clock on its own
// moments: white's time ran from the start to its move, and gained its
// increment; black's runs from that move's coming.
TEST(PeerGame, OnItsOwnClockTheEngineIsGivenBothTimesAsTheyRan)
{
    Game g;
    g.Start(COLOUR_BLACK, {"e7e5"}, 20, "1+2");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    g.PeerMoves("e2e4");
    EXPECT_EQ(MoveFrame("e7e5"), g.Received());
    ASSERT_EQ(1u, g.Gos().size());
    const CGo go = ReadGo(g.Gos()[0]);
    EXPECT_LE(go.white, 60000 - 300 + 2000) << g.Gos()[0];
    EXPECT_GT(go.white, 60000 - 5000 + 2000) << g.Gos()[0];
    EXPECT_LE(go.black, 60000) << g.Gos()[0];
    EXPECT_GT(go.black, 60000 - 5000) << g.Gos()[0];
    EXPECT_EQ(2000, go.whiteIncrement);
    EXPECT_EQ(2000, go.blackIncrement);
    EXPECT_EQ("", g.Finish());
}

// With the feed, the figures are the referee's: the peer's as it gave
// them, the engine's less the time since the peer's move came, whenever
// the move's event comes after the move itself.
TEST(PeerGame, OnTheRefereesClockTheEngineIsGivenItsFigures)
{
    Game g;
    g.Start(COLOUR_BLACK, {"e7e5"}, 20, "1+0", true);
    g.FeedSays(JOINED);
    g.PeerMoves("e2e4");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    g.FeedSays(E4);
    EXPECT_EQ(MoveFrame("e7e5"), g.Received());
    ASSERT_EQ(1u, g.Gos().size());
    const CGo go = ReadGo(g.Gos()[0]);
    EXPECT_EQ(55555, go.white) << g.Gos()[0];
    EXPECT_LE(go.black, 44444 - 50) << g.Gos()[0];  // the 100 ms, less its reading
    EXPECT_GT(go.black, 44444 - 5000) << g.Gos()[0];
    EXPECT_EQ(0, go.whiteIncrement);
    EXPECT_EQ("", g.Finish());
}

// Once the referee's clock has stopped (a flag), the game goes on as
// untimed: the engine thinks its movetime.
TEST(PeerGame, OnceTheRefereesClockHasStoppedTheEngineThinksItsMovetime)
{
    Game g;
    g.Start(COLOUR_BLACK, {"e7e5"}, 20, "1+0", true);
    g.FeedSays(JOINED);
    g.FeedSays(R"({"type":"ending","kind":"flag","text":"White's time is up: black wins.",)"
               R"("result":"0-1","side":"white"})");
    g.FeedSays(R"({"type":"clock","white_ms":0,"black_ms":60000,"running":null})");
    g.FeedSays(E4);
    g.PeerMoves("e2e4");
    EXPECT_EQ(MoveFrame("e7e5"), g.Received());
    EXPECT_EQ(std::vector<std::string>{"go movetime 20"}, g.Gos());
    EXPECT_EQ("", g.Finish());
}

}  // namespace
