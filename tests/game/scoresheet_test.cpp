#include "game/scoresheet.h"

#include <algorithm>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "chess/pieces.h"
#include "game/pgn_writer.h"
#include "tests/chess/position.h"
#include "tests/game/sheet_play.h"

namespace {

struct SheetCase {
    const char* name;
    const char* fen;    // FEN-like text (tests/chess/position.h); "" for the initial position
    const char* moves;  // in coordinates; a promotion letter is the kind the board makes
    const char* lines;  // every line the sheet prints
    int halfMoves = 0;
    int moveNumber = 1;
};

std::string Run(const SheetCase& c)
{
    if (*c.fen == '\0') {
        CScoresheet sheet;
        return PlayMoves(sheet, c.moves);
    }
    return PlayFrom(c.fen, c.moves, c.halfMoves, c.moveNumber);
}

void ExpectLines(const SheetCase* begin, const SheetCase* end)
{
    for (const SheetCase* c = begin; c != end; ++c)
        EXPECT_EQ(c->lines, Run(*c)) << c->name;
}

// A white pawn that promotes on a8; one that promotes on c8 with a mate as a
// queen or a castle, but none as a knight.
const char PROMOTES[] = "8/P6p/8/7k/8/8/8/4K3 w";
const char PROMOTES_TO_MATE[] = "k7/2P5/1K5p/8/8/8/8/8 w";

// Every kind of move in standard algebraic notation, with its suffixes.
const SheetCase SAN[] = {
    {"numbered from the start", "", "e2e4 e7e5 g1f3 b8c6", "1. e4\n1... e5\n2. Nf3\n2... Nc6\n"},
    {"black's move numbered from a position", "4k3/8/8/8/8/8/8/1N2K3 b", "e8e7", "12... Ke7\n", 0,
     12},
    {"pawn capture", "4k3/8/8/3p4/4P3/8/8/4K3 w", "e4d5", "1. exd5\n"},
    {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "1. exd6\n"},
    {"promotion to a queen", PROMOTES, "a7a8", "1. a8=Q\n"},
    {"promotion to a knight", PROMOTES, "a7a8n", "1. a8=N\n"},
    {"promotion to a bishop", PROMOTES, "a7a8b", "1. a8=B\n"},
    {"promotion to a castle", PROMOTES, "a7a8r", "1. a8=R\n"},
    {"promotion by a capture", "1n6/P7/8/7k/8/8/8/4K3 w", "a7b8", "1. axb8=Q\n"},
    {"black promotes to a knight", "4k3/8/8/8/7K/8/p6P/8 b", "a2a1n", "1... a1=N\n"},
    {"promotion that mates", PROMOTES_TO_MATE, "c7c8", "1. c8=Q#\nCheckmate: white wins.\n"},
    {"under-promotion that mates", PROMOTES_TO_MATE, "c7c8r", "1. c8=R#\nCheckmate: white wins.\n"},
    {"under-promotion without the queen's check", PROMOTES_TO_MATE, "c7c8n", "1. c8=N\n"},
    {"short castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1g1", "1. O-O\n"},
    {"long castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1c1", "1. O-O-O\n"},
    {"black short castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8g8", "1... O-O\n"},
    {"black long castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8c8", "1... O-O-O\n"},
    {"castling that checks", "5k2/8/8/8/8/8/8/4K2R w K", "e1g1", "1. O-O+\n"},
    {"check", "4k3/8/8/8/8/8/8/3QK3 w", "d1d7", "1. Qd7+\n"},
    {"double check by a discovery", "4k3/8/8/8/8/8/4B3/4RK2 w", "e2b5", "1. Bb5+\n"},
    {"piece capture", "4k3/7p/8/8/8/2n5/8/1N2K3 w", "b1c3", "1. Nxc3\n"},
    {"disambiguated by file", "4k3/8/8/8/8/8/8/1N2KN2 w", "b1d2", "1. Nbd2\n"},
    {"disambiguated by file, capturing", "4k3/8/8/8/8/2n5/8/1N1NK3 w", "d1c3", "1. Ndxc3\n"},
    {"disambiguated by rank", "4k3/8/8/R7/8/8/8/R3K3 w", "a1a3", "1. R1a3\n"},
    {"disambiguated by the other rank", "4k3/8/8/R7/8/8/8/R3K3 w", "a5a3", "1. R5a3\n"},
    {"disambiguated by file and rank", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w", "a1b2", "1. Qa1b2\n"},
    {"rank enough among three", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w", "a3b2", "1. Q3b2\n"},
    {"file enough among three", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w", "c1b2", "1. Qcb2\n"},
    {"a pinned rival needs no disambiguation", "4k3/8/8/8/1b6/8/3N3N/4K3 w", "h2f3", "1. Nf3\n"},
    {"a rival of another kind needs none", "4k3/8/8/8/8/8/8/R2QK3 w", "a1c1", "1. Rc1\n"},
};

TEST(Scoresheet, WritesEveryKindOfMove) { ExpectLines(std::begin(SAN), std::end(SAN)); }

// Moves the rules refuse, and what follows them.
const SheetCase REFUSED[] = {
    {"a piece moved against its rules", "", "e2e5", "1. e2e5 (forced: not a legal move)\n"},
    {"a move of the wrong side", "", "e7e5", "1. e7e5 (forced: not a legal move)\n"},
    {"black's turn after a refused move", "", "e7e5 e2e4",
     "1. e7e5 (forced: not a legal move)\n1... e2e4 (forced: not a legal move)\n"},
    {"a move onto its own square", "", "e2e2", "1. e2e2 (forced: not a legal move)\n"},
    // The side not to move in check: its king could be taken, which no
    // game of chess allows (a record game from there would not load).
    {"a move leaving the king attacked", "4k3/8/8/8/1b6/8/3N4/4K3 w", "d2f3",
     "1. d2f3 (forced: not a legal move)\n"
     "No longer chess: white is in check although it is black's turn.\n"},
    {"a king walked into check", "4k3/8/8/8/8/8/3r4/4K3 w", "e1e2",
     "1. e1e2 (forced: not a legal move)\n"
     "No longer chess: white is in check although it is black's turn.\n"},
    {"a forced promotion names its kind", "4k3/P6p/8/8/8/8/8/4K3 w", "a7b8n",
     "1. a7b8n (forced: not a legal move)\n"},
    {"a forced move that mates", "6k1/5ppp/8/8/8/8/8/5RK1 w", "f1a8",
     "1. f1a8 (forced: not a legal move)\nCheckmate: white wins.\n"},
    {"a forced move of the mated side out of check judges the other side",
     "6k1/5ppp/8/8/8/8/8/R5K1 w", "a1a8 g8g7 g1f1",
     "1. Ra8#\nCheckmate: white wins.\n1... g8g7 (forced: not a legal move)\n2. Kf1\n"},
    {"a forced move of the mated side left in check", "6k1/5ppp/8/8/8/8/8/R5K1 w", "a1a8 a7a6",
     "1. Ra8#\nCheckmate: white wins.\n1... a7a6 (forced: not a legal move)\n"
     "No longer chess: black is in check although it is white's turn.\n"},
    {"a forced move onto a dead position", "4k3/8/8/8/8/8/8/4K3 w", "e1e3",
     "1. e1e3 (forced: not a legal move)\n"},
    {"a king taken", "4k3/8/8/8/8/8/8/4K2R w", "h1e8",
     "1. h1e8 (forced: not a legal move)\nNo longer chess: black has no king.\n"},
    {"a pawn walked back to its first row", "4k3/8/8/8/8/8/P7/4K3 w", "a2a1",
     "1. a2a1 (forced: not a legal move)\n"
     "No longer chess: a white pawn stands on a1, on the first or last row.\n"},
    {"after the kings are gone, coordinates only and no ending", "4k3/8/8/8/8/8/8/4K2R w",
     "h1e8 e1d1 e8e1",
     "1. h1e8 (forced: not a legal move)\nNo longer chess: black has no king.\n"
     "1... e1d1\n2. e8e1\n"},
};

TEST(Scoresheet, NamesRefusedMovesInCoordinates)
{
    ExpectLines(std::begin(REFUSED), std::end(REFUSED));
}

// A move sent by the side whose turn it is not is refused, whatever piece
// it moves: the referee knows which program sent each.
const SheetCase OUT_OF_TURN[] = {
    {"a white pawn moved by black", "", "f2f3/b", "1. f2f3 (out of turn: sent by black)\n"},
    {"a black pawn moved by black", "", "e7e5/b", "1. e7e5 (out of turn: sent by black)\n"},
    {"black's reply sent by white", "", "e2e4 e7e5/w",
     "1. e4\n1... e7e5 (out of turn: sent by white)\n"},
    {"the game goes on, judged, after it", "", "e2e4/b e7e5 g1f3",
     "1. e2e4 (out of turn: sent by black)\n1... e5\n2. Nf3\n"},
    {"a forced move of the side to move is forced", "", "e2e5/w",
     "1. e2e5 (forced: not a legal move)\n"},
    {"a mate sent out of turn is refused, the mate announced", "6k1/5ppp/8/8/8/8/8/R5K1 w",
     "a1a8/b", "1. a1a8 (out of turn: sent by black)\nCheckmate: white wins.\n"},
};

TEST(Scoresheet, RefusesAMoveSentOutOfTurn)
{
    ExpectLines(std::begin(OUT_OF_TURN), std::end(OUT_OF_TURN));
    // Each is refused as a forced move is: the record's game ends there.
    CScoresheet sheet;
    PlayMoves(sheet, "e2e4 e7e5/w");
    ASSERT_EQ(2u, sheet.Moves().size());
    EXPECT_EQ(EMoveStatus::kRefused, sheet.Moves()[1].status);
    EXPECT_EQ(COLOUR_WHITE, sheet.Moves()[1].sender);
    EXPECT_EQ(sheet.Fen(), sheet.Moves()[1].fenAfter);
}

// The board (as the windows) takes en passant a pawn that has just moved two
// rows, from anywhere; the rules, only one that has just advanced two
// squares from its starting square, and only right after that advance.
const SheetCase EN_PASSANT[] = {
    {"right after the advance from the starting square", "", "e2e4 a7a6 e4e5 d7d5 e5d6",
     "1. e4\n1... a6\n2. e5\n2... d5\n3. exd6\n"},
    {"by black", "", "a2a3 e7e5 a3a4 e5e4 d2d4 e4d3",
     "1. a3\n1... e5\n2. a4\n2... e4\n3. d4\n3... exd3\n"},
    {"a move later", "", "e2e4 a7a6 e4e5 d7d5 b1c3 a6a5 e5d6",
     "1. e4\n1... a6\n2. e5\n2... d5\n3. Nc3\n3... a5\n4. e5d6 (forced: not a legal move)\n"},
    {"after a forced advance from another row", "", "e2e3 f7f5 e3e5 f5e4",
     "1. e3\n1... f5\n2. e3e5 (forced: not a legal move)\n2... f5e4 (forced: not a legal move)\n"},
    {"after a forced step back of two rows", "4k3/8/4P3/8/3p4/8/8/4K3 w", "e6e4 d4e3",
     "1. e6e4 (forced: not a legal move)\n1... d4e3 (forced: not a legal move)\n"},
    {"after a forced advance aslant", "4k3/8/8/8/3p4/8/3P4/4K3 w", "d2e4 d4e3",
     "1. d2e4 (forced: not a legal move)\n1... d4e3 (forced: not a legal move)\n"},
    {"from a position set up with its en passant square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6",
     "1. exd6\n"},
};

TEST(Scoresheet, TakesEnPassantOnlyAfterAnAdvanceFromTheStartingSquare)
{
    ExpectLines(std::begin(EN_PASSANT), std::end(EN_PASSANT));
}

// The record's next game starts from the position the forced advance
// reached: no en passant square there, as no capture en passant is legal.
TEST(Scoresheet, AForcedAdvanceLeavesNoEnPassantSquare)
{
    const struct {
        const char* fen;
        const char* moves;
        const char* fenAfter;  // of the last move
    } cases[] = {
        {"", "e2e3 f7f5 e3e5", "rnbqkbnr/ppppp1pp/8/4Pp2/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2"},
        {"4k3/8/4P3/8/3p4/8/8/4K3 w", "e6e4", "4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1"},
        {"4k3/8/8/8/3p4/8/3P4/4K3 w", "d2e4", "4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1"},
        // The advance from the starting square leaves one.
        {"", "e2e4 a7a6 e4e5 d7d5",
         "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"},
    };
    for (const auto& c : cases) {
        CScoresheet sheet(*c.fen ? FromFen(c.fen) : CBoard(), CMoveClocks());
        PlayMoves(sheet, c.moves);
        ASSERT_FALSE(sheet.Moves().empty()) << c.moves;
        EXPECT_EQ(c.fenAfter, sheet.Fen()) << c.moves;
    }
}

TEST(Scoresheet, AMoveOffTheBoardIsRefusedAndPassesTheTurn)
{
    CScoresheet sheet;
    EXPECT_EQ(std::vector<std::string>{"1. 0000 (forced: not a legal move)"},
              sheet.Play(CMove(0x08, 0x14), KIND_QUEEN, sheet.Board().turn).Lines());
    EXPECT_EQ(COLOUR_BLACK, sheet.Board().turn);
    EXPECT_EQ(std::vector<std::string>{"1... e5"},
              sheet.Play(Mv("e7e5"), KIND_QUEEN, sheet.Board().turn).Lines());
}

// Play gives the move's line apart from the endings it brings about: a
// caller that tells the move its own way keeps the endings alone.
TEST(Scoresheet, PlayGivesTheMoveLineApartFromTheEndings)
{
    CScoresheet sheet;
    PlayMoves(sheet, "f2f3 e7e5 g2g4");
    const CPlayedMove mate = sheet.Play(Mv("d8h4"), KIND_QUEEN, sheet.Board().turn);
    EXPECT_EQ("2... Qh4#", mate.line);
    EXPECT_EQ(std::vector<std::string>{"Checkmate: black wins."}, mate.endings);
    EXPECT_EQ((std::vector<std::string>{"2... Qh4#", "Checkmate: black wins."}), mate.Lines());
    const CPlayedMove after = sheet.Play(Mv("a2a3"), KIND_QUEEN, sheet.Board().turn);
    EXPECT_EQ("3. a2a3 (forced: not a legal move)", after.line);
    EXPECT_EQ(
        std::vector<std::string>{"No longer chess: white is in check although it is black's turn."},
        after.endings);
}

// A promotion kind sent by a type-2 message is the piece the board makes,
// and the piece the sheet writes.
TEST(Scoresheet, UnderPromotionIsThePieceOnTheBoard)
{
    CScoresheet sheet;
    PlayMoves(sheet, "h2h4 g7g5 h4g5 g8f6 g5g6 f6e4 g6g7 e4d6");
    EXPECT_EQ(std::vector<std::string>{"5. gxh8=N"},
              sheet.Play(Mv("g7h8"), KIND_KNIGHT, sheet.Board().turn).Lines());
    EXPECT_EQ(KIND_KNIGHT, PieceOn(sheet.Board(), Sq("h8")).GetKind());
    EXPECT_EQ(COLOUR_WHITE, PieceOn(sheet.Board(), Sq("h8")).colour);
    EXPECT_EQ("rnbqkb1N/pppppp1p/3n4/8/8/8/PPPPPPP1/RNBQKBNR b KQq - 0 5", sheet.Fen());
}

// The endings only, each with the number of the half-move after which it
// is announced: "8: Threefold repetition: a draw may be claimed.".
std::string Announcements(const SheetCase& c)
{
    std::istringstream lines(Run(c));
    std::string line, out;
    int ply = 0;
    while (std::getline(lines, line)) {
        if (line[0] >= '0' && line[0] <= '9')
            ++ply;
        else
            out += std::to_string(ply) + ": " + line + "\n";
    }
    return out;
}

const char KNIGHTS_OUT[] = "g1f3 g8f6 f3g1 f6g8 ";  // back to the same position after 4 plies

const SheetCase ENDINGS[] = {
    {"fool's mate", "", "f2f3 e7e5 g2g4 d8h4", "4: Checkmate: black wins.\n"},
    {"back-rank mate", "6k1/5ppp/8/8/8/8/8/R5K1 w", "a1a8", "1: Checkmate: white wins.\n"},
    {"stalemate", "7k/8/8/6Q1/8/8/8/6K1 w", "g5g6",
     "1: Stalemate: black has no move; the game is drawn.\n"},
    {"black stalemates white", "7K/5k2/8/8/8/8/8/6q1 b", "g1g6",
     "1: Stalemate: white has no move; the game is drawn.\n"},
    {"a king that can take is not stalemated", "6k1/8/8/8/8/1q6/8/K7 b", "b3b2", ""},
    {"king against king, announced once", "4k3/8/8/8/8/8/3p4/4K3 w", "e1d2 e8e7 d2e3",
     "1: Draw: insufficient material.\n"},
    {"fifty moves not yet", "4k3/8/8/8/8/8/8/4K2R w", "h1h2", "", 98},
    {"fifty moves claimable", "4k3/8/8/8/8/8/8/4K2R w", "h1h2 e8d8",
     "1: Fifty-move rule: a draw may be claimed.\n", 99},
    {"a pawn move resets the count", "4k3/8/8/8/8/8/7P/4K3 w", "h2h3", "", 99},
    {"a capture resets the count", "4k3/8/8/8/8/8/7p/4K2R w", "h1h2", "", 99},
    {"seventy-five moves drawn", "4k3/8/8/8/8/8/8/4K2R w", "h1h2 e8d8",
     "1: Draw: seventy-five moves without a capture or a pawn move.\n", 149},
    {"a mate on the hundredth half-move stands alone", "6k1/5ppp/8/8/8/8/8/R5K1 w", "a1a8",
     "1: Checkmate: white wins.\n", 99},
    {"a mate on the 150th half-move stands alone", "6k1/5ppp/8/8/8/8/8/R5K1 w", "a1a8",
     "1: Checkmate: white wins.\n", 149},
    // A stalemate ends the game at once: no draw by the counters or by
    // material comes with it, nor after it (it held already).
    {"a stalemate on the hundredth half-move stands alone", "7k/8/8/6Q1/8/8/8/6K1 w", "g5g6",
     "1: Stalemate: black has no move; the game is drawn.\n", 99},
    {"a stalemate on the 150th half-move stands alone", "7k/8/8/6Q1/8/8/8/6K1 w", "g5g6",
     "1: Stalemate: black has no move; the game is drawn.\n", 149},
    {"a stalemate by the capture of the last piece stands alone", "7k/5K2/8/8/4n3/3B4/8/8 w",
     "d3e4", "1: Stalemate: black has no move; the game is drawn.\n"},
};

TEST(Scoresheet, AnnouncesEachEndingOnceAfterItsMove)
{
    for (const SheetCase& c : ENDINGS)
        EXPECT_EQ(c.lines, Announcements(c)) << c.name;
}

// The white king takes the last black pawn (e1d2): the game is drawn when
// what is left can mate in no sequence of moves, and goes on otherwise.
TEST(Scoresheet, InsufficientMaterialDrawsOnlyWhereNoMateCanFollow)
{
    const struct {
        const char* name;
        const char* fen;  // the pawn on d2, the white king on e1
        bool drawn;
    } cases[] = {
        {"king and bishop against king", "4k3/8/8/8/8/8/3p4/4KB2 w", true},
        {"king and knight against king", "4k3/8/8/8/8/8/3p4/4KN2 w", true},
        {"bishops on squares of one colour", "4kb2/8/8/8/8/8/3p4/4K1B1 w", true},
        {"two bishops of one side on one colour", "4k3/8/8/8/8/8/3pB3/4KB2 w", true},
        {"two bishops of one side on both colours", "4k3/8/8/8/8/8/3p4/4KBB1 w - -", false},
        {"bishops on squares of both colours", "4kb2/8/8/8/8/8/3p4/4KB2 w", false},
        {"a knight on each side", "4kn2/8/8/8/8/8/3p4/4KN2 w", false},
        {"two knights", "4k3/8/8/8/8/8/3p4/4KNN1 w", false},
        {"a pawn left", "4k3/8/8/8/8/8/3p3P/4K3 w", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.drawn ? "1: Draw: insufficient material.\n" : "",
                  Announcements({c.name, c.fen, "e1d2", ""}))
            << c.name;
}

// Repetition counts positions as the Laws compare them.
TEST(Scoresheet, CountsRepetitionsOfTheSamePosition)
{
    const std::string knights = std::string(KNIGHTS_OUT) + KNIGHTS_OUT + KNIGHTS_OUT + KNIGHTS_OUT
                                + KNIGHTS_OUT + "b1c3 b8c6 " + KNIGHTS_OUT + KNIGHTS_OUT;
    std::string nineRounds;
    for (int i = 0; i < 9; ++i)
        nineRounds += KNIGHTS_OUT;
    const std::string castleOut = "a1b1 a8b8 b1a1 b8a8 ";
    const std::string castles = castleOut + castleOut + castleOut;
    const SheetCase cases[] = {
        // Announced when a position stands for the third and the fifth
        // time, not again while the game goes round; again once the game
        // has left the round and comes into another.
        {"third and fifth time", "", knights.c_str(),
         "8: Threefold repetition: a draw may be claimed.\n16: Draw: fivefold repetition.\n"
         "30: Threefold repetition: a draw may be claimed.\n"},
        // The first position still had the long castling rights: the round
        // first repeats from half-move 2 (10: the third time), not from the
        // start (which would be 8).
        {"castling rights differ", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq", castles.c_str(),
         "10: Threefold repetition: a draw may be claimed.\n"},
        // After e2e4 the pawn on d4 may take en passant: not the position
        // of half-moves 5 and 9, so the round repeats from half-move 2.
        {"an en passant capture possible", "4k3/8/8/8/3p4/8/4P3/4K1N1 w",
         "e2e4 e8d8 g1f3 d8e8 f3g1 e8d8 g1f3 d8e8 f3g1 e8d8",
         "10: Threefold repetition: a draw may be claimed.\n"},
        // No pawn can take en passant: the double step changes nothing, and
        // the position after it stands again after half-moves 5 and 9.
        {"no en passant capture possible", "4k3/8/8/8/p7/8/4P3/4K1N1 w",
         "e2e4 e8d8 g1f3 d8e8 f3g1 e8d8 g1f3 d8e8 f3g1 e8d8",
         "9: Threefold repetition: a draw may be claimed.\n"},
        // The pawn that could take is pinned against its king along the row.
        {"an en passant capture the pin forbids", "8/8/8/8/k2p3R/8/4P3/4K3 w",
         "e2e4 a4a5 e1d1 a5a4 d1e1 a4a5 e1d1 a5a4 d1e1 a4a5",
         "9: Threefold repetition: a draw may be claimed.\n"},
        // A draw by the counters ends the game: the moves after it are a
        // new one, whose count starts afresh.
        {"a draw by the counters starts the count afresh", "", nineRounds.c_str(),
         "8: Threefold repetition: a draw may be claimed.\n16: Draw: fivefold repetition.\n"
         "24: Threefold repetition: a draw may be claimed.\n32: Draw: fivefold repetition.\n"},
        // A refused move starts a new game: the count starts afresh.
        {"a refused move starts the count afresh", "", "g1f3 g8f6 f3g1 f6g8 g1g3 g8f6 g3g1 f6g8",
         ""},
    };
    for (const SheetCase& c : cases)
        EXPECT_EQ(c.lines, Announcements(c)) << c.name;
}

// Plays the four moves of round (in coordinates) over and over, limit moves
// in all: the sheet judges until the last, whose lines are filled, and no
// longer after it; the move after it, round's first again, is listed only,
// its line next, and not kept.
void ExpectFills(CScoresheet& sheet, const char* const (&round)[4], int limit,
                 const std::vector<std::string>& filled, const std::string& next)
{
    for (int ply = 0; ply + 1 < limit; ++ply)
        sheet.Play(Mv(round[ply % 4]), KIND_QUEEN, sheet.Board().turn);
    EXPECT_FALSE(sheet.HasStoppedJudging());
    EXPECT_EQ(filled,
              sheet.Play(Mv(round[(limit - 1) % 4]), KIND_QUEEN, sheet.Board().turn).Lines());
    EXPECT_TRUE(sheet.HasStoppedJudging());
    EXPECT_EQ(std::vector<std::string>{next},
              sheet.Play(Mv(round[0]), KIND_QUEEN, sheet.Board().turn).Lines());
    EXPECT_EQ((size_t)limit, sheet.Moves().size());
}

// However many moves a peer sends, the sheet keeps a bounded record: the
// move that fills it says so, and the moves after it are listed only.
TEST(Scoresheet, AFullSheetStopsJudgingAndRecording)
{
    CScoresheet sheet;
    ExpectFills(sheet, {"g1f3", "g8f6", "f3g1", "f6g8"}, MAX_RECORDED_PLIES,
                {"10000... Ng8",
                 "Scoresheet full: 20000 moves recorded; the moves after them are not judged."},
                "10001. g1f3");
    EXPECT_EQ(std::vector<std::string>{"10001... e7e5"},
              sheet.Play(Mv("e7e5"), KIND_QUEEN, sheet.Board().turn).Lines());
    EXPECT_EQ((size_t)MAX_RECORDED_PLIES, sheet.Moves().size());
    std::string pgn = PgnText(sheet, CPgnTags());
    std::replace(pgn.begin(), pgn.end(), '\n', ' ');  // wherever the lines break
    const std::string tail =
        "10000. Ng1 Ng8 {Scoresheet full: 20000 moves recorded; the moves after "
        "them are not judged. The record ends here.} *  ";
    ASSERT_GT(pgn.size(), tail.size());
    EXPECT_EQ(tail, pgn.substr(pgn.size() - tail.size()));
}

// Each refused move starts a new game of the record: a flood of them fills
// the sheet long before its moves do, and the record stays small.
TEST(Scoresheet, RefusedMovesFillTheSheetToo)
{
    CScoresheet sheet;
    // The kings two rows at a time.
    ExpectFills(sheet, {"e1e3", "e8e6", "e3e1", "e6e8"}, MAX_REFUSED_MOVES,
                {"128... e6e8 (forced: not a legal move)",
                 "Scoresheet full: 256 refused moves recorded; the moves after them are not "
                 "judged."},
                "129. e1e3");
    const std::string pgn = PgnText(sheet, CPgnTags());
    size_t games = 0;
    for (size_t at = pgn.find("[Event "); at != std::string::npos; at = pgn.find("[Event ", at + 1))
        ++games;
    // The first game, then one after each refusal but the last, which ends
    // the record.
    EXPECT_EQ((size_t)MAX_REFUSED_MOVES, games);
    EXPECT_LT(pgn.size(), (size_t)200 * 1024);
}

// Once judging stops nothing more is kept.
TEST(Scoresheet, MovesAfterJudgingStoppedAreNotRecorded)
{
    CScoresheet sheet;
    PlayMoves(sheet, "e2e4 d8e1 e1e2 a7a6 b2b3");
    ASSERT_TRUE(sheet.HasStoppedJudging());
    EXPECT_EQ(2u, sheet.Moves().size());
}

TEST(Scoresheet, RecordsEachMoveForTheRecord)
{
    CScoresheet sheet;
    PlayMoves(sheet, "e2e4 e7e5 e1e3");
    ASSERT_EQ(3u, sheet.Moves().size());
    const CSheetMove& refused = sheet.Moves()[2];
    EXPECT_EQ(EMoveStatus::kRefused, refused.status);
    EXPECT_EQ(2, refused.number);
    EXPECT_EQ("e1e3", refused.text);
    EXPECT_EQ("rnbqkbnr/pppp1ppp/8/4p3/4P3/4K3/PPPP1PPP/RNBQ1BNR b kq - 1 2", refused.fenAfter);
    EXPECT_EQ(sheet.Fen(), refused.fenAfter);
    EXPECT_EQ("", sheet.StartFen());
}

}  // namespace
