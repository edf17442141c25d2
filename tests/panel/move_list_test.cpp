// The scoresheet's rows: numbered from the start position, white's and
// black's moves side by side, refused moves as the scoresheet writes them.
#include "panel/move_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scoresheet.h"
#include "panel/panel_model.h"
#include "tests/panel/panel_feed.h"

namespace {

using Texts = std::vector<std::string>;

Texts RowTexts(const CMoveList& list)
{
    Texts texts;
    for (const CScoreRow& row : list.Rows())
        texts.push_back(RowText(row));
    return texts;
}

TEST(MoveList, RowsAreNumberedFromTheStartPosition)
{
    const struct {
        const char* what;
        std::string fen;
        Texts cells;
        Texts rows;
        ESide toMove;
    } cases[] = {
        {"no move", INITIAL_FEN, {}, {}, ESide::kWhite},
        {"white's first move", INITIAL_FEN, {"e4"}, {"1. e4"}, ESide::kBlack},
        {"a full row", INITIAL_FEN, {"e4", "e5"}, {"1. e4 e5"}, ESide::kWhite},
        {"rows",
         INITIAL_FEN,
         {"e4", "e5", "Nf3", "Nc6", "Bb5"},
         {"1. e4 e5", "2. Nf3 Nc6", "3. Bb5"},
         ESide::kBlack},
        {"black to move at move 40",
         "8/8/8/8/8/8/8/K6k b - - 0 40",
         {"Kg2", "Ka2", "Kg3"},
         {"40... Kg2", "41. Ka2 Kg3"},
         ESide::kWhite},
        {"white to move at move 7",
         "8/8/8/8/8/8/8/K6k w - - 3 7",
         {"Kb1"},
         {"7. Kb1"},
         ESide::kBlack},
        {"a position without its counters",
         "8/8/8/8/8/8/8/K6k b",
         {"Kg2"},
         {"1... Kg2"},
         ESide::kWhite},
        {"a move number that is not one",
         "8/8/8/8/8/8/8/K6k w - - 0 0",
         {"Kb1"},
         {"1. Kb1"},
         ESide::kBlack},
        {"not a position", "", {"e4"}, {"1. e4"}, ESide::kBlack},
    };
    for (const auto& c : cases) {
        CMoveList list;
        list.Start(c.fen);
        for (const std::string& cell : c.cells)
            list.Add(cell);
        EXPECT_EQ(c.rows, RowTexts(list)) << c.what;
        EXPECT_EQ(c.toMove, list.ToMove()) << c.what;
        EXPECT_EQ((int)c.cells.size(), list.Plies()) << c.what;
    }
}

TEST(MoveList, ACellShowsTheMoveAsTheScoresheetWroteIt)
{
    const struct {
        CMoveEvent move;
        const char* cell;
    } cases[] = {
        {Move(1, "e4", "e2e4"), "e4"},
        {Move(40, "e8=N+", "e7e8n"), "e8=N+"},
        {Move(9, "O-O", "e1g1"), "O-O"},
        {Refused(25, "e1e8"), "e1e8 (forced: not a legal move)"},
        {Refused(26, "e8e1"), "e8e1 (forced: not a legal move)"},
        // Once judging has stopped the scoresheet writes coordinates alone.
        {CMoveEvent{30, ESide::kBlack, "15... h7h5", std::nullopt, "h7h5", "", {}}, "h7h5"},
        // A text that does not start with the move's number and coordinates
        // is not shown: the coordinates are.
        {CMoveEvent{3, ESide::kWhite, "anything", std::nullopt, "a2a3", "", {}}, "a2a3"},
        {CMoveEvent{3, ESide::kWhite, "2. b2b3 x", std::nullopt, "a2a3", "", {}}, "a2a3"},
        {CMoveEvent{3, ESide::kWhite, "2.a2a3", std::nullopt, "a2a3", "", {}}, "a2a3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cell, MoveCell(c.move)) << c.move.text;
}

// A forced move takes the column of the turn, whatever side sent it, as
// the board and the scoresheet count turns.
TEST(MoveList, TheColumnIsTheTurnsNotTheSenders)
{
    CPanelModel model("h", 1);
    ASSERT_EQ("", model.Apply(TwoPlayers(), {}));
    CMoveEvent first = Refused(1, "e2e4");
    CMoveEvent second = Refused(2, "d2d4");
    second.side = ESide::kWhite;  // white moved twice
    ASSERT_EQ("", model.Apply(first, {}));
    ASSERT_EQ("", model.Apply(second, {}));
    EXPECT_EQ((Texts{"1. e2e4 (forced: not a legal move) d2d4 (forced: not a legal move)"}),
              RowTexts(model.Moves()));
    EXPECT_EQ(ESide::kWhite, model.Moves().ToMove());
}

// A feed of forced moves has no end: the list stops at the most a
// scoresheet records, saying so once, and the moves are still counted.
TEST(MoveList, TheListStopsAtTheMostMovesASheetRecords)
{
    CPanelModel model("h", 1);
    ASSERT_EQ("", model.Apply(TwoPlayers(), {}));
    const int plies = MAX_RECORDED_PLIES + 3;
    std::vector<std::string> errors;
    for (int ply = 1; ply <= plies; ++ply) {
        const std::string error = model.Apply(Refused(ply, "a1a2"), {});
        if (!error.empty())
            errors.push_back(std::to_string(ply) + ": " + error);
    }
    EXPECT_EQ(
        (std::vector<std::string>{
            std::to_string(MAX_RECORDED_PLIES + 1) + ": the move list is full at "
            + std::to_string(MAX_RECORDED_PLIES) + " moves: the moves after them are not listed"}),
        errors);
    EXPECT_EQ(MAX_RECORDED_PLIES, model.Moves().Plies());
    EXPECT_EQ((size_t)MAX_RECORDED_PLIES / 2, model.Moves().Rows().size());
    EXPECT_EQ(plies, model.Plies());
    EXPECT_EQ("", model.Apply(Refused(plies + 1, "a1a2"), {}));
    EXPECT_EQ("a move of ply 3 where ply " + std::to_string(plies + 2) + " was due",
              model.Apply(Refused(3, "a1a2"), {}));
}

}  // namespace
