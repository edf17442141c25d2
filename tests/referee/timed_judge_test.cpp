// The referee's clock on a fake time source: the judge times each move as
// the relay reads it and forwards it (CRelayedClock), before the
// scoresheet plays it with the times left, and announces the flag falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "events/event.h"
#include "game/fake_time_source.h"
#include "game/game_record.h"
#include "game/pgn_writer.h"
#include "game/record_writer.h"
#include "programs/referee/judge.h"
#include "programs/referee/record_keeper.h"
#include "programs/referee/relayed_clock.h"
#include "tests/chess/position.h"
#include "tests/referee/frames.h"

// Shown as "{white, black}" when a test fails.
void PrintTo(const CTimesLeft& times, std::ostream* out)
{
    *out << "{" << times.whiteMs << ", " << times.blackMs << "}";
}

namespace {

using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

// A game through the judge with the real scoresheet, timed by a clock on a
// fake time source. The relay's part is played by hand: Read is the bytes
// read from a side at the moment now, Forward all read from it written to
// the other.
class CTimedGame {
public:
    explicit CTimedGame(const char* control, const char* fen = nullptr)
        : record(CPgnTags(), "", fen ? FromFen(fen) : CBoard(), CMoveClocks()),
          writer(record),
          keeper(writer),
          clock(*CTimeControl::Parse(control), source, record.Sheet().Board().turn),
          judge(keeper, &clock)
    {
    }

    void After(int ms) { source.Advance(milliseconds(ms)); }
    void Join() { clock.Joined(source.Now()); }
    void Read(int side, const Bytes& bytes)
    {
        judge.Take(side, bytes.data(), bytes.size(), events, watched, source.Now());
        read[side] += bytes.size();
    }
    void Forward(int side) { clock.Sent(side, read[side], source.Now()); }
    // A move read whole and forwarded at once, as the relay does.
    void Move(int side, const char* from, const char* to)
    {
        Read(side, ::Move(from, to));
        Forward(side);
    }
    void CheckFlag() { judge.CheckFlag(source.Now(), events); }
    // The scoresheet's lines of the events so far.
    Lines Said() const
    {
        Lines lines;
        for (const CEvent& event : events)
            if (const std::optional<std::string> line = ScoresheetLine(event))
                lines.push_back(*line);
        return lines;
    }
    int64_t Left(int side) const { return clock.Clock().LeftMs(side, source.Now()); }
    std::string Pgn() const { return PgnText(record.Sheet(), CPgnTags()); }
    const CSheetMove& Sheet(size_t ply) const { return record.Sheet().Moves().at(ply); }
    // The time the sender of the move at ply had left after it, in ms.
    int64_t SenderLeft(size_t ply) const { return Sheet(ply).times->Of(Sheet(ply).sender); }

    CFakeTimeSource source{Moment(1000000)};
    CGameRecord record;
    CRecordWriter writer;
    CRecordKeeper keeper;
    CRelayedClock clock;
    CJudge judge;
    CEvents events;
    Bytes watched;
    uint64_t read[2] = {0, 0};
};

TEST(TimedJudge, WhitesTimeRunsFromTheJoinAndEachSidesFromTheForwardOfTheOthersMove)
{
    CTimedGame game("5+3");
    game.After(700);  // before black joins, no time runs
    game.Join();
    game.After(2000);
    game.Read(SIDE_WHITE, Move("e2", "e4"));
    // Both times left as the move came, white's increment added.
    EXPECT_EQ((CTimesLeft{300000 - 2000 + 3000, 300000}), *game.Sheet(0).times);
    game.After(250);  // the relay writes it to black only now
    game.Forward(SIDE_WHITE);
    game.After(4000);
    game.Move(SIDE_BLACK, "e7", "e5");
    EXPECT_EQ((CTimesLeft{301000, 300000 - 4000 + 3000}), *game.Sheet(1).times);
    EXPECT_EQ(Lines({"1. e4", "1... e5"}), game.Said());
    // The feed's move events carry the same figures.
    const CMoveEvent* reply = std::get_if<CMoveEvent>(&game.events.back());
    ASSERT_TRUE(reply);
    EXPECT_EQ((CClockTimes{301000, 299000}), reply->times);
    game.After(1500);
    EXPECT_EQ(301000 - 1500, game.Left(SIDE_WHITE));
}

TEST(TimedJudge, AMoveWhoseBytesWentOutBeforeItWasReadWholeRunsTheOthersTimeFromThen)
{
    CTimedGame game("1+0");
    game.Join();
    const Bytes move = Move("e2", "e4");
    game.After(100);
    game.Read(SIDE_WHITE, Bytes(move.begin(), move.begin() + 3));
    game.Forward(SIDE_WHITE);
    game.After(400);
    // The last bytes: read, written out at once, then judged, as the relay does.
    const uint64_t before = game.read[SIDE_WHITE];
    game.clock.Sent(SIDE_WHITE, before + move.size() - 3, game.source.Now() + milliseconds(1));
    game.Read(SIDE_WHITE, Bytes(move.begin() + 3, move.end()));
    EXPECT_EQ(60000 - 500, game.SenderLeft(0));
    game.After(1001);
    EXPECT_EQ(60000 - 1000, game.Left(SIDE_BLACK));
}

TEST(TimedJudge, AForcedMoveAndOneOutOfTurnCountAsMoves)
{
    CTimedGame game("1+2");
    game.Join();
    game.After(1000);
    game.Move(SIDE_WHITE, "e2", "e5");  // forced: not a legal move
    game.After(3000);
    game.Move(SIDE_WHITE, "d2", "d4");  // out of turn: white gains nothing, and waits
    game.After(500);
    game.Move(SIDE_BLACK, "e7", "e6");
    EXPECT_EQ(Lines({"1. e2e5 (forced: not a legal move)", "1... d2d4 (out of turn: sent by white)",
                     "2. e7e6 (out of turn: sent by black)"}),
              game.Said());
    EXPECT_EQ(60000 - 1000 + 2000, game.SenderLeft(0));
    // Black's time ran from the forced move to the one white sent for it.
    EXPECT_EQ((CTimesLeft{61000, 60000 - 3000}), *game.Sheet(1).times);
    // Then white's, until black's move came out of turn: no increment for it.
    EXPECT_EQ((CTimesLeft{61000 - 500, 57000}), *game.Sheet(2).times);
}

TEST(TimedJudge, EachSidesFlagFallsAtItsMomentAndIsAnnouncedThen)
{
    for (const int flagged : {SIDE_WHITE, SIDE_BLACK}) {
        SCOPED_TRACE(flagged);
        CTimedGame game("0.1+0");  // 6 s
        game.Join();
        if (flagged == SIDE_BLACK) {
            game.After(1000);
            game.Move(SIDE_WHITE, "e2", "e4");
        }
        const Moment flagAt = *game.clock.FlagFallAt();
        EXPECT_EQ(game.source.Now() + milliseconds(6000), flagAt);
        game.source.Advance(flagAt - game.source.Now() - Moment(1));
        game.CheckFlag();
        const size_t before = game.events.size();
        game.source.Advance(Moment(1));
        game.CheckFlag();
        const std::string line = flagged == SIDE_WHITE ? "White's time is up: black wins."
                                                       : "Black's time is up: white wins.";
        // The flag's ending, then the clocks as they stopped.
        ASSERT_EQ(before + 2, game.events.size());
        const CEndingEvent* ending = std::get_if<CEndingEvent>(&game.events[before]);
        ASSERT_TRUE(ending);
        EXPECT_EQ(EEndingKind::kFlag, ending->kind);
        EXPECT_EQ(line, ending->text);
        EXPECT_EQ(SideOf(flagged), ending->side);
        EXPECT_EQ(flagged == SIDE_WHITE ? EResult::kBlackWins : EResult::kWhiteWins,
                  ending->result);
        const CClockEvent* stopped = std::get_if<CClockEvent>(&game.events[before + 1]);
        ASSERT_TRUE(stopped);
        EXPECT_FALSE(stopped->running);
        EXPECT_EQ(flagged == SIDE_WHITE ? (CClockTimes{0, 6000}) : (CClockTimes{5000, 0}),
                  stopped->times);
        const std::string pgn = game.Pgn();
        EXPECT_NE(std::string::npos,
                  pgn.find(flagged == SIDE_WHITE ? "[Result \"0-1\"]" : "[Result \"1-0\"]"))
            << pgn;
        // The clock has stopped: nothing more runs or falls.
        EXPECT_FALSE(game.clock.FlagFallAt());
        game.After(60000);
        game.CheckFlag();
        game.Move(OtherColour(game.record.Sheet().Board().turn), "g1", "f3");
        const Lines said = game.Said();
        EXPECT_EQ(1, std::count(said.begin(), said.end(), line));
        EXPECT_EQ(0, game.Left(flagged));
    }
}

TEST(TimedJudge, AMoveThatComesAfterTheFlagFellFindsItFirst)
{
    CTimedGame game("0.05+5");  // 3 s
    game.Join();
    game.After(1000);
    game.Move(SIDE_WHITE, "e2", "e4");
    game.After(8001);  // black's 3 s are up: no wake checked it
    game.Move(SIDE_BLACK, "e7", "e5");
    EXPECT_EQ(Lines({"1. e4", "Black's time is up: white wins.", "1... e5"}), game.Said());
    EXPECT_EQ(0, game.Sheet(1).times->blackMs);
    EXPECT_NE(std::string::npos, game.Pgn().find("[Result \"1-0\"]"));
}

// Whether the side that still has time could mate decides the flag fall
// (the model's table has the cases): the judge asks it of the position the
// game stands in when the flag falls.
TEST(TimedJudge, AFlagFallIsJudgedOnThePositionItFallsIn)
{
    struct CCase {
        const char* fen;
        const char* moves;  // white's, then black's, ...: "from to"
        const char* line;
        const char* result;
    };
    const CCase cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w", "",
         "White's time is up, but black cannot checkmate: the game "
         "is drawn.",
         "1/2-1/2"},
        {"4k3/8/8/8/8/8/8/R3K3 w", "a1 a8 e8 d7",
         "White's time is up, but black cannot "
         "checkmate: the game is drawn.",
         "1/2-1/2"},
        // A castle taken: then white has nothing to mate with either.
        {"4k3/8/8/8/8/8/r7/R3K3 b", "a2 a1 e1 d2",
         "Black's time is up, but white cannot checkmate: the "
         "game is drawn.",
         "1/2-1/2"},
        {"4k3/8/8/8/8/8/r7/R3K3 w", "", "White's time is up: black wins.", "0-1"},
        {"4k3/p7/8/8/8/8/8/1N2K3 b", "", "Black's time is up: white wins.", "1-0"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.moves);
        CTimedGame game("0.05+0", c.fen);
        game.Join();
        std::istringstream squares(c.moves);
        for (std::string from, to; squares >> from >> to;)
            game.Move(game.record.Sheet().Board().turn, from.c_str(), to.c_str());
        game.After(3000);
        game.CheckFlag();
        ASSERT_FALSE(game.Said().empty());
        EXPECT_EQ(c.line, game.Said().back());
        EXPECT_NE(std::string::npos, game.Pgn().find(std::string("[Result \"") + c.result + "\"]"))
            << game.Pgn();
    }
}

TEST(TimedJudge, AMateStopsTheClock)
{
    CTimedGame game("1+0");
    game.Join();
    for (const char* move : {"f2f3", "e7e5", "g2g4", "d8h4"}) {
        game.After(10);
        const std::string m = move;
        game.Move(game.record.Sheet().Board().turn, m.substr(0, 2).c_str(), m.substr(2).c_str());
    }
    EXPECT_EQ("Checkmate: black wins.", game.Said().back());
    EXPECT_FALSE(game.clock.FlagFallAt());
    game.After(120000);
    game.CheckFlag();
    EXPECT_EQ("Checkmate: black wins.", game.Said().back());
    EXPECT_EQ(60000 - 20, game.Left(SIDE_WHITE));
}

TEST(TimedJudge, TheGameOverStopsTheClockAndAFlagThatFellByThenIsSaid)
{
    CTimedGame game("0.05+0");
    game.Join();
    game.After(2999);
    game.judge.StopClock(game.source.Now(), game.events);
    EXPECT_TRUE(game.Said().empty());
    EXPECT_EQ(1, game.Left(SIDE_WHITE));
    game.After(5000);
    game.CheckFlag();
    EXPECT_TRUE(game.Said().empty());

    CTimedGame late("0.05+0");
    late.Join();
    late.After(3000);
    late.judge.StopClock(late.source.Now(), late.events);
    EXPECT_EQ(Lines({"White's time is up: black wins."}), late.Said());
}

TEST(TimedJudge, MovesBeforeBlackJoinsAreTimedFromTheJoinAndAgainFromTheNextClients)
{
    CTimedGame game("1+5");
    game.Read(SIDE_WHITE, Move("e2", "e4"));  // black is not there: nothing is written
    EXPECT_EQ(60000, game.SenderLeft(0));
    game.After(3000);
    game.Join();
    EXPECT_EQ(65000, game.Left(SIDE_WHITE));  // it reached the referee at the join
    game.Forward(SIDE_WHITE);                 // the relay gives the joined client all white sent
    game.After(2000);
    EXPECT_EQ(58000, game.Left(SIDE_BLACK));
    // That client goes before black sent a byte: the game starts anew at
    // the next one's join, where white's moves reach the referee again.
    game.clock.Unjoined();
    game.After(70000);
    EXPECT_FALSE(game.clock.FlagFallAt());
    game.CheckFlag();
    game.Join();
    EXPECT_EQ(65000, game.Left(SIDE_WHITE));
    EXPECT_EQ(60000, game.Left(SIDE_BLACK));
    game.After(500);  // black's time runs once the new client has been written white's bytes
    EXPECT_EQ(60000, game.Left(SIDE_BLACK));
    game.Forward(SIDE_WHITE);
    game.After(1000);
    EXPECT_EQ(59000, game.Left(SIDE_BLACK));
    // Black plays: from now on the client is kept, and so is its clock.
    game.clock.Settled();
    game.clock.Unjoined();
    EXPECT_EQ(59000, game.Left(SIDE_BLACK));
    EXPECT_EQ(Lines({"1. e4"}), game.Said());
}

}  // namespace
