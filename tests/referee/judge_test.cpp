// The judge reads each side's bytes as the program on the other end does.
#include "programs/referee/judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/referee/frames.h"
#include "tests/referee/recording_keeper.h"

namespace {

using Lines = std::vector<std::string>;

// What a judge made of some sides' bytes.
struct CJudged {
    Lines played;              // the keeper's moves, "e2e4/4"
    std::vector<int> senders;  // the side that sent each
    CEvents events;            // what the judging brought about
    Lines lines;               // the scoresheet's lines of those events
    Bytes watched;             // what spectators receive
};

// Feeds each (side, bytes) in turn, each cut into pieces of piece bytes
// (0: whole).
CJudged Judge(const std::vector<std::pair<int, Bytes>>& sent, size_t piece = 0)
{
    CRecordingKeeper keeper;
    CJudge judge(keeper);
    CJudged judged;
    for (const auto& [side, bytes] : sent) {
        const size_t step = piece == 0 ? bytes.size() : piece;
        for (size_t at = 0; at < bytes.size(); at += step) {
            const size_t count = std::min(step, bytes.size() - at);
            judge.Take(side, bytes.data() + at, count, judged.events, judged.watched);
        }
    }
    for (const CEvent& event : judged.events)
        judged.lines.push_back(ScoresheetLine(event).value_or("(no line)"));
    judged.played = keeper.played;
    judged.senders = keeper.senders;
    return judged;
}

// The keeper learns which side sent each move: the scoresheet refuses one
// sent out of turn.
TEST(Judge, TellsTheKeeperWhichSideSentEachMove)
{
    const CJudged judged = Judge({{SIDE_BLACK, Move("f2", "f3")},
                                  {SIDE_WHITE, Move("e2", "e4") + Move("d2", "d4")},
                                  {SIDE_BLACK, Move("e7", "e5")}});
    EXPECT_EQ((Lines{"f2f3/4", "e2e4/4", "d2d4/4", "e7e5/4"}), judged.played);
    EXPECT_EQ((std::vector<int>{SIDE_BLACK, SIDE_WHITE, SIDE_WHITE, SIDE_BLACK}), judged.senders);
}

const Bytes WHITE_TALK = Move("e2", "e4") + Frame(0, {}) + Frame(3, {1, 2, 3, 4, 5, 6, 7})
                         + Kind(KIND_KNIGHT) + Move("g1", "f3") + Frame(77, 70000, Bytes(70000, 9))
                         + Move("f1", "c4");
const Bytes BLACK_TALK = Move("e7", "e5") + Frame(1, 3, {0x64, 0x44, 0x99}) + Move("b8", "c6");

TEST(Judge, FramesCutAnywhereAreJudgedAlike)
{
    const std::vector<std::pair<int, Bytes>> sent = {{SIDE_WHITE, WHITE_TALK},
                                                     {SIDE_BLACK, BLACK_TALK}};
    const CJudged whole = Judge(sent);
    ASSERT_FALSE(whole.played.empty());
    for (size_t piece : {1, 2, 3, 7, 8, 9, 4096}) {
        const CJudged cut = Judge(sent, piece);
        EXPECT_EQ(whole.played, cut.played) << "pieces of " << piece;
        EXPECT_EQ(whole.events, cut.events) << "pieces of " << piece;
        EXPECT_EQ(whole.watched, cut.watched) << "pieces of " << piece;
    }
}

// One side's frames and the moves its receiver plays from them.
struct CFramesCase {
    const char* name;
    Bytes sent;
    Lines played;
};

TEST(Judge, ReadsEachFrameAsTheReceiverDoes)
{
    const CFramesCase cases[] = {
        {"a move", Move("e2", "e4"), {"e2e4/4"}},
        {"a move with a short payload is ignored", Frame(1, {0x14}) + Move("d2", "d4"), {"d2d4/4"}},
        {"a move with a longer payload uses its first two bytes",
         Frame(1, {0x14, 0x34, 0x00, 0x77}),
         {"e2e4/4"}},
        {"an empty move frame is ignored", Frame(1, {}), {}},
        {"types 0, 3 and others are ignored with any payload",
         Frame(0, {1, 2}) + Frame(3, {0x14, 0x34}) + Frame(0xffffffff, {}) + Move("a2", "a3"),
         {"a2a3/4"}},
        {"a promotion kind holds for the sender's later moves",
         Move("a2", "a3") + Kind(KIND_KNIGHT) + Move("a3", "a4") + Move("a4", "a5"),
         {"a2a3/4", "a3a4/1", "a4a5/1"}},
        {"any kind value is passed on unchanged", Kind(-7) + Move("a2", "a3"), {"a2a3/-7"}},
        {"a promotion with a short payload changes nothing",
         Frame(2, {0, 0, 1}) + Move("a2", "a3"),
         {"a2a3/4"}},
        {"a promotion with a longer payload uses its first four bytes",
         Frame(2, {0, 0, 0, 2, 9, 9}) + Move("a2", "a3"),
         {"a2a3/2"}},
        {"a move that names no square is still a move", Frame(1, {0x88, 0xff}), {"0000/4"}},
        {"a frame of exactly 64 KiB is judged",
         Frame(1, 65536, Bytes{0x14, 0x34} + Bytes(65534, 0)),
         {"e2e4/4"}},
    };
    for (const CFramesCase& c : cases) {
        const CJudged judged = Judge({{SIDE_WHITE, c.sent}});
        EXPECT_EQ(c.played, judged.played) << c.name;
    }
}

TEST(Judge, EachSidesKindHoldsForItsOwnMovesOnly)
{
    // White tells black's board to make knights; black's own moves are
    // still made with the kind white's board holds (a queen), until black
    // sends one.
    const CJudged judged = Judge({{SIDE_WHITE, Kind(KIND_KNIGHT)},
                                  {SIDE_WHITE, Move("a7", "a8")},
                                  {SIDE_BLACK, Move("b2", "b1")},
                                  {SIDE_BLACK, Kind(KIND_BISHOP)},
                                  {SIDE_WHITE, Move("c7", "c8")},
                                  {SIDE_BLACK, Move("d2", "d1")}});
    EXPECT_EQ((Lines{"a7a8/1", "b2b1/4", "c7c8/1", "d2d1/2"}), judged.played);
    // The spectators' one board is set to each mover's kind before its
    // move, so it makes what each receiving board makes.
    const Bytes expected = Kind(KIND_KNIGHT) + Move("a7", "a8") + Kind(KIND_QUEEN)
                           + Move("b2", "b1") + Kind(KIND_BISHOP) + Kind(KIND_KNIGHT)
                           + Move("c7", "c8") + Kind(KIND_BISHOP) + Move("d2", "d1");
    EXPECT_EQ(expected, judged.watched);
}

TEST(Judge, SpectatorsGetMovesAndKindsOnlyInTheGamesFraming)
{
    const CJudged judged =
        Judge({{SIDE_WHITE, Frame(0, {5}) + Frame(1, {0x14, 0x34, 0x77}) + Frame(1, {0x01})
                                + Frame(2, {0, 0, 0, 3, 3}) + Frame(9, 100, Bytes(100, 1))}});
    EXPECT_EQ(Move("e2", "e4") + Kind(KIND_CASTLE), judged.watched);
}

TEST(Judge, AFrameLongerThanTheGamesEndsJudgingWithOneLine)
{
    for (uint32_t type : {1u, 2u, 5u}) {
        const CJudged judged =
            Judge({{SIDE_WHITE, Move("e2", "e4")},
                   {SIDE_BLACK, Frame(type, 65537, Bytes{0x64, 0x44, 0, 1} + Bytes(65533, 0))},
                   {SIDE_WHITE, Move("d2", "d4")},
                   {SIDE_BLACK, Frame(99, 70000, Bytes(70000, 0)) + Move("d7", "d5")}});
        EXPECT_EQ(Lines{"e2e4/4"}, judged.played) << "type " << type;
        ASSERT_EQ(2u, judged.lines.size()) << "type " << type;
        EXPECT_EQ(
            "Judging ends: black sent a frame of 65537 payload bytes, more than the "
            "game's 65536; relaying goes on.",
            judged.lines[1]);
        // The spectators still see what the windows make of the frames.
        if (type == 1) {
            EXPECT_EQ(Move("e2", "e4") + Move("e7", "e5") + Move("d2", "d4") + Move("d7", "d5"),
                      judged.watched);
        }
    }
}

}  // namespace
