#ifndef CHESS_BOARD_H
#define CHESS_BOARD_H

#include <cassert>
#include <cstdint>
#include <ostream>

#include "chess/fatal_error.h"

class CBasePiece;

// Colours of pieces and of the side to move.
enum { COLOUR_WHITE = 0, COLOUR_BLACK = 1, COLOUR_NONE = 2 };

// Kind numbers: also the columns of the piece image and the values of
// CBoard::promotion.
enum {
    KIND_PAWN = 0,
    KIND_KNIGHT = 1,
    KIND_BISHOP = 2,
    KIND_CASTLE = 3,
    KIND_QUEEN = 4,
    KIND_KING = 5,
    KIND_EMPTY = 6
};

// Square code: column in bits 0-3, row in bits 4-7.
inline unsigned char SquareCode(int x, int y) { return (unsigned char)(x + 16 * y); }
inline int SquareX(unsigned char code) { return code & 0x0f; }
inline int SquareY(unsigned char code) { return code >> 4; }
// True when both nibbles name a column and a row of the board (0 to 7).
inline bool IsOnBoard(unsigned char code) { return (code & 0x88) == 0; }
// True when column x and row y both lie in 0 to 7.
inline bool IsOnBoard(int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

// The side that moves after colour: 1 after 0, 0 after any other value.
inline int OtherColour(int colour) { return colour == COLOUR_WHITE ? COLOUR_BLACK : COLOUR_WHITE; }
// Rows along a side's way up the board: white moves up from row 0, black
// (any colour other than white) down from row 7.
inline int PawnForward(int colour) { return colour == COLOUR_WHITE ? 1 : -1; }
inline int HomeRow(int colour) { return colour == COLOUR_WHITE ? 0 : 7; }
inline int PawnStartRow(int colour) { return HomeRow(colour) + PawnForward(colour); }
// The row on which a pawn becomes another piece, and the row its last step
// starts from.
inline int PromotionRow(int colour) { return 7 - HomeRow(colour); }
inline int PawnPromotesFromRow(int colour) { return PromotionRow(colour) - PawnForward(colour); }

// A move: two square codes, travelling on the wire as these two bytes.
struct CMove {
    CMove() : from(0), to(0) {}
    CMove(unsigned char fromCode, unsigned char toCode) : from(fromCode), to(toCode) {}

    unsigned char from;
    unsigned char to;
};
static_assert(sizeof(CMove) == 2, "CMove is exactly its two bytes");

// A move the board ignores: a code that names no square, or a move onto its
// own square (which would delete the mover).
inline bool IsIgnoredMove(const CMove& m)
{
    return !IsOnBoard(m.from) || !IsOnBoard(m.to) || m.from == m.to;
}

// The game position. Owns every piece in squares and the one in pending.
class CBoard {
public:
    CBoard();
    CBoard(const CBoard& other);
    CBoard& operator=(const CBoard& other);
    ~CBoard();

    void Clear();
    void SetUp();

    // Carries out any move without judging it. A move with a code that
    // names no square, or with from == to, is ignored (see apply_move.cpp).
    void ApplyMove(const CMove& m);
    bool IsInCheck(int colour) const;

    CBasePiece* squares[8][8];  // [x][y], owned
    int32_t turn;
    int32_t promotion;
    CBasePiece* pending;  // owned; null between operations
};

// The piece standing on the square of code, which must name a square.
inline CBasePiece& PieceOn(const CBoard& board, unsigned char code)
{
    assert(IsOnBoard(code));
    return *board.squares[SquareX(code)][SquareY(code)];
}

// Hands the move to the other side once a move is done.
inline void PassTurn(CBoard& board) { board.turn = OtherColour(board.turn); }

std::ostream& operator<<(std::ostream& out, const CBoard& board);

#endif
