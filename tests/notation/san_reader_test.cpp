#include "notation/san_reader.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "chess/legal_moves.h"
#include "chess/mover_state.h"
#include "chess/promotion.h"
#include "fixtures/random_games.h"
#include "notation/fen_reader.h"
#include "notation/play_move.h"
#include "notation/san.h"

namespace {

const char INITIAL[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Knights on b1 and f1 that both reach d2, on b1 and g1 that do not;
// castles on a1 and a5 that both reach a3; queens on the four corners of
// the square round b2.
const char TWO_KNIGHTS[] = "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1";
const char KNIGHTS_TO_D2[] = "4k3/8/8/8/8/8/8/1N1K1N2 w - - 0 1";
const char CASTLES_ON_A_FILE[] = "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1";
const char FOUR_QUEENS[] = "4k3/8/8/8/8/Q1Q5/8/Q1Q1K3 w - - 0 1";
// Knights on c3 and g1 that both reach e2; the one on c3 is pinned against
// its king by the bishop on b4.
const char PINNED_KNIGHT[] = "4k3/8/8/8/1b6/2N5/8/4K1N1 w - - 0 1";
const char CAPTURES[] = "4k3/8/8/3p4/4P3/5N2/8/4K3 w - - 0 1";
const char PASSANT[] = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2";
const char CASTLING[] = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char CASTLING_BLOCKED[] = "r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1";
const char PROMOTIONS[] = "3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1";
const char BLACK_TO_MOVE[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const char BLACK_PROMOTES[] = "4k3/8/8/8/8/8/p7/4K3 b - - 0 1";

struct CSanCase {
    const char* fen;
    const char* san;
    const char* move;   // in coordinates, the promotion letter the kind made; "" when refused
    const char* error;  // when refused, a part of the error
};

const CSanCase CASES[] = {
    // Pawns and pieces.
    {INITIAL, "e4", "e2e4", ""},
    {INITIAL, "e3", "e2e3", ""},
    {INITIAL, "Nf3", "g1f3", ""},
    {INITIAL, "Na3", "b1a3", ""},
    {INITIAL, "Pe4", "e2e4", ""},
    {INITIAL, "e5", "", "e5 is not a legal move"},
    {INITIAL, "Nf6", "", "Nf6 is not a legal move"},
    {INITIAL, "Ke2", "", "Ke2 is not a legal move"},
    {BLACK_TO_MOVE, "Nf6", "g8f6", ""},
    {BLACK_TO_MOVE, "e5", "e7e5", ""},
    {BLACK_TO_MOVE, "Nf3", "", "not a legal move"},
    // Disambiguation, and only where it is needed.
    {KNIGHTS_TO_D2, "Nd2", "", "Nd2 is ambiguous: from b1 or f1"},
    {KNIGHTS_TO_D2, "Nbd2", "b1d2", ""},
    {KNIGHTS_TO_D2, "Nfd2", "f1d2", ""},
    {KNIGHTS_TO_D2, "N1d2", "", "ambiguous"},
    {KNIGHTS_TO_D2, "Nb1d2", "b1d2", ""},
    {KNIGHTS_TO_D2, "Ncd2", "", "not a legal move"},
    {TWO_KNIGHTS, "Nd2", "b1d2", ""},
    {TWO_KNIGHTS, "Nbd2", "b1d2", ""},
    {CASTLES_ON_A_FILE, "Ra3", "", "Ra3 is ambiguous: from a1 or a5"},
    {CASTLES_ON_A_FILE, "R1a3", "a1a3", ""},
    {CASTLES_ON_A_FILE, "R5a3", "a5a3", ""},
    {CASTLES_ON_A_FILE, "Rab5", "a5b5", ""},
    {FOUR_QUEENS, "Qb2", "", "Qb2 is ambiguous: from a1, a3, c1 or c3"},
    {FOUR_QUEENS, "Qab2", "", "ambiguous: from a1 or a3"},
    {FOUR_QUEENS, "Q1b2", "", "ambiguous: from a1 or c1"},
    {FOUR_QUEENS, "Qa1b2", "a1b2", ""},
    {FOUR_QUEENS, "Qc3b2", "c3b2", ""},
    // The knight on c3 is pinned: the one on g1 alone reaches e2.
    {PINNED_KNIGHT, "Ne2", "g1e2", ""},
    // Captures: the mark may be left out, but not written for nothing.
    {CAPTURES, "exd5", "e4d5", ""},
    {CAPTURES, "ed5", "e4d5", ""},
    {CAPTURES, "e4xd5", "e4d5", ""},
    {CAPTURES, "e:d5", "e4d5", ""},
    {CAPTURES, "d5", "", "d5 is not a legal move"},
    {CAPTURES, "xd5", "", "xd5 is not a move in algebraic notation"},
    {CAPTURES, "Nxd4", "", "Nxd4 is not a legal move"},
    {CAPTURES, "Nd4", "f3d4", ""},
    {CAPTURES, "Nxe5", "", "not a legal move"},
    {CAPTURES, "exe5", "", "not a legal move"},
    {PASSANT, "exd6", "e5d6", ""},
    {PASSANT, "exd6+", "e5d6", ""},
    {PASSANT, "e6", "e5e6", ""},
    // Castling, in letters or digits; a king's leap is not written so.
    {CASTLING, "O-O", "e1g1", ""},
    {CASTLING, "O-O-O", "e1c1", ""},
    {CASTLING, "0-0", "e1g1", ""},
    {CASTLING, "0-0-0", "e1c1", ""},
    {CASTLING, "O-O+", "e1g1", ""},
    {CASTLING, "Kg1", "", "Kg1 is not a legal move"},
    {CASTLING, "Kc1", "", "not a legal move"},
    {CASTLING, "O-O-O-O", "", "not a move in algebraic notation"},
    {CASTLING_BLOCKED, "O-O", "", "O-O is not a legal move"},
    {CASTLING_BLOCKED, "O-O-O", "", "O-O-O is not a legal move"},
    {INITIAL, "O-O", "", "O-O is not a legal move"},
    // Promotions, with or without the equals sign.
    {PROMOTIONS, "e8=Q", "e7e8q", ""},
    {PROMOTIONS, "e8Q", "e7e8q", ""},
    {PROMOTIONS, "e8=N", "e7e8n", ""},
    {PROMOTIONS, "e8=B", "e7e8b", ""},
    {PROMOTIONS, "e8=R", "e7e8r", ""},
    {PROMOTIONS, "exd8=Q+", "e7d8q", ""},
    {PROMOTIONS, "exd8N", "e7d8n", ""},
    {PROMOTIONS, "e8", "", "e8 does not say what the pawn becomes"},
    {PROMOTIONS, "exd8", "", "does not say what the pawn becomes"},
    {PROMOTIONS, "e8=K", "", "e8=K: a pawn becomes a queen, castle, bishop or knight"},
    {PROMOTIONS, "e8=P", "", "a pawn becomes"},
    {PROMOTIONS, "e8=q", "", "not a move"},
    {PROMOTIONS, "Ke2=Q", "", "Ke2=Q is not a legal move: no promotion there"},
    {CAPTURES, "e5=Q", "", "e5=Q is not a legal move: no promotion there"},
    {BLACK_PROMOTES, "a1=N", "a2a1n", ""},
    {BLACK_PROMOTES, "a1=Q#", "a2a1q", ""},
    // Marks after the move are passed over.
    {INITIAL, "Nf3+", "g1f3", ""},
    {INITIAL, "Nf3#", "g1f3", ""},
    {INITIAL, "Nf3!", "g1f3", ""},
    {INITIAL, "Nf3?!", "g1f3", ""},
    {INITIAL, "Nf3!?", "g1f3", ""},
    {INITIAL, "e4!!", "e2e4", ""},
    {PROMOTIONS, "e8=Q+!?", "e7e8q", ""},
    // Not moves at all.
    {INITIAL, "", "", "\"\" is not a move in algebraic notation"},
    {INITIAL, "+", "", "not a move"},
    {INITIAL, "Z4", "", "Z4 is not a move"},
    {INITIAL, "e9", "", "not a move"},
    {INITIAL, "i4", "", "not a move"},
    {INITIAL, "Nf", "", "not a move"},
    {INITIAL, "N", "", "not a move"},
    {INITIAL, "nf3", "", "not a move"},
    {INITIAL, "Ng1-f3", "", "not a move"},
    {INITIAL, "e4 ", "", "\"e4 \" is not a move"},
};

class SanReadTest : public testing::TestWithParam<CSanCase> {};

TEST_P(SanReadTest, FindsTheMoveOrSaysWhyNot)
{
    const CSanCase& c = GetParam();
    CFenPosition position;
    std::string error;
    ASSERT_TRUE(ReadFen(c.fen, position, error)) << error;
    CUciMove move;
    move.move = CMove(0x77, 0x77);
    const bool read = ReadSan(position.board, c.san, move, error);
    if (*c.move) {
        ASSERT_TRUE(read) << c.san << ": " << error;
        EXPECT_EQ(c.move, UciMoveText(move.move, move.promotion)) << c.san;
    } else {
        EXPECT_FALSE(read) << c.san << " read as " << UciMoveText(move.move, move.promotion);
        EXPECT_NE(std::string::npos, error.find(c.error)) << c.san << ": " << error;
        EXPECT_EQ("h8h8", UciMoveText(move.move, move.promotion)) << "the move is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, SanReadTest, testing::ValuesIn(CASES));

TEST(SanRead, ShowsALongTextCut)
{
    CUciMove move;
    std::string error;
    EXPECT_FALSE(ReadSan(CBoard(), std::string(1000, 'e'), move, error));
    EXPECT_EQ("\"" + std::string(40, 'e') + "...\" is not a move in algebraic notation", error);
}

// Every legal move of every position of random games, written by SanText
// (with each kind a promotion can make), reads back as that move.
TEST(SanRead, ReadsBackWhatTheWriterWritesInRandomGames)
{
    std::mt19937 random(5150);
    int moves = 0, disambiguated = 0, promotions = 0, checks = 0;
    for (int g = 0; g < 16; ++g) {
        for (const CGamePly& ply : RandomGame(random, 200)) {
            ForEachLegalMove(ply.before, ply.before.turn, [&](const CMove& m) {
                const bool promotes = IsPromotion(ply.before, m);
                for (int kind = promotes ? KIND_KNIGHT : KIND_QUEEN; kind <= KIND_QUEEN; ++kind) {
                    CBoard board = ply.before;
                    board.promotion = kind;
                    CBoard after = board;
                    after.ApplyMove(m);
                    PassTurn(after);
                    const std::string san = SanText(board, m, MoverState(after));
                    CUciMove read;
                    std::string error;
                    ASSERT_TRUE(ReadSan(ply.before, san, read, error)) << san << ": " << error;
                    ASSERT_EQ(UciMoveText(m, promotes ? kind : -1),
                              UciMoveText(read.move, read.promotion))
                        << san;
                    ++moves;
                    std::string bare;  // the piece, squares and promotion alone
                    for (const char c : san)
                        if (c != 'x' && c != '+' && c != '#')
                            bare += c;
                    disambiguated +=
                        bare[0] >= 'A' && bare[0] <= 'Z' && bare[0] != 'O' && bare.size() > 3;
                    promotions += promotes;
                    checks += san.back() == '+' || san.back() == '#';
                }
            });
        }
    }
    EXPECT_GT(moves, 20000);
    EXPECT_GT(promotions, 0);
    EXPECT_GT(checks, 0);
    EXPECT_GT(disambiguated, 0);
}

}  // namespace
