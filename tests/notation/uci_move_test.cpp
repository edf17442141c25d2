/*
 * Checks the text form of moves in three steps: reading text into squares and a promotion kind,
 * writing it back, and judging the result against a board. The reader looks only at the form of
 * the text, so a move can be read successfully and still be illegal.
 */
#include "notation/uci_move.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/chess/position.h"

namespace {

TEST(ParseUciMove, ReadsSquaresAndPromotionLetters)
{
    const struct {
        const char* text;
        bool valid;
        // A square holds its row in the high four bits and its column in the low four, both from
        // 0: e2 is row 1, column 4, so 0x14. A promotion of -1 means the text had no letter.
        unsigned char from, to;
        int promotion;
    } cases[] = {
        {"e2e4", true, 0x14, 0x34, -1},
        {"a1h8", true, 0x00, 0x77, -1},
        {"h7h8q", true, 0x67, 0x77, KIND_QUEEN},
        {"b2b1r", true, 0x11, 0x01, KIND_CASTLE},
        {"g7g8b", true, 0x66, 0x76, KIND_BISHOP},
        {"a7b8n", true, 0x60, 0x71, KIND_KNIGHT},
        {"e7e8k", false, 0, 0, -1},  // no promotion to a king or a pawn
        {"e7e8p", false, 0, 0, -1},
        {"e7e8Q", false, 0, 0, -1},
        {"i2i4", false, 0, 0, -1},
        {"e0e1", false, 0, 0, -1},
        {"e2e9", false, 0, 0, -1},
        {"e2e", false, 0, 0, -1},
        {"e2e4qq", false, 0, 0, -1},
        {"(none)", false, 0, 0, -1},
        {"0000", false, 0, 0, -1},
        {"", false, 0, 0, -1},
    };
    for (const auto& c : cases) {
        CUciMove m;
        m.promotion = 99;  // unchanged on failure
        ASSERT_EQ(c.valid, ParseUciMove(c.text, m)) << c.text;
        if (!c.valid) {
            EXPECT_EQ(99, m.promotion) << c.text;
            continue;
        }
        EXPECT_EQ(c.from, m.move.from) << c.text;
        EXPECT_EQ(c.to, m.move.to) << c.text;
        EXPECT_EQ(c.promotion, m.promotion) << c.text;
        // Writing the move back must give the same text, with no letter for -1.
        EXPECT_EQ(c.text, UciMoveText(m.move, m.promotion));
    }
}

TEST(UciMoveText, MovesNamingNoSquareAreTheNullMove)
{
    // 0x08 has column 8 and 0x80 has row 8, one past the board's last, 7.
    EXPECT_EQ("0000", UciMoveText(CMove(0x08, 0x14)));
    EXPECT_EQ("0000", UciMoveText(CMove(0x14, 0x80)));
    EXPECT_EQ("e2e2", UciMoveText(CMove(0x14, 0x14)));
    EXPECT_EQ("e7e8", UciMoveText(Mv("e7e8"), KIND_PAWN));  // no letter for a pawn
    EXPECT_EQ("e7e8", UciMoveText(Mv("e7e8"), KIND_KING));
}

TEST(IsLegalUciMove, TheSideToMoveThePieceRulesAndThePromotionLetter)
{
    const CBoard board = FromFen("r3k3/1P6/8/8/8/8/1p6/4K2R w K -");
    // The same position with only the turn changed, so b2b1r becomes legal and White's e1e2 does
    // not.
    CBoard blackToMove = board;
    blackToMove.turn = COLOUR_BLACK;
    const struct {
        const CBoard& board;
        const char* text;
        bool legal;
    } cases[] = {
        {board, "e1g1", true},                                 // castling
        {board, "e1e2", true},        {board, "e1e3", false},  // not the king's move
        {board, "a8a7", false},                                // black's piece on white's turn
        {board, "d4d5", false},                                // nothing there
        {board, "b7a8n", true},                                // a capture that under-promotes
        {board, "b7b8q", true},       {board, "b7b8", false},  // a promotion needs its letter
        {board, "e1e2q", false},                               // and no other move has one
        {blackToMove, "b2b1r", true}, {blackToMove, "b2b1", false}, {blackToMove, "e1e2", false},
    };
    for (const auto& c : cases) {
        CUciMove m;
        // Each text here is well formed, so a false below comes from the rules and not from the
        // reader.
        ASSERT_TRUE(ParseUciMove(c.text, m)) << c.text;
        EXPECT_EQ(c.legal, IsLegalUciMove(c.board, m)) << c.text;
    }
    // The reader refuses the letter k, so the king is put in by hand after reading a valid
    // promotion.
    CUciMove kingPromotion;
    ASSERT_TRUE(ParseUciMove("b7b8q", kingPromotion));
    kingPromotion.promotion = KIND_KING;
    EXPECT_FALSE(IsLegalUciMove(board, kingPromotion));
    CUciMove offBoard;
    // Column 8 again, which no text can name, so the move is built directly.
    offBoard.move = CMove(0x18, 0x77);
    EXPECT_FALSE(IsLegalUciMove(board, offBoard));
}

}  // namespace
