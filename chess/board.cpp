/*
 * Builds, copies, empties and prints a position whose pieces the board owns. Every piece is made
 * with a pointer to its board, so a copy clones each piece for the new board instead of sharing
 * pointers. SetUp and DeepCopy fill squares that must already be null, which NullSquares or Clear
 * sees to first. A failed allocation throws up to RunOrExitOnFatal in the constructors and the
 * assignment.
 */
#include "chess/board.h"

#include <cassert>

#include "chess/pieces.h"
#include "chess/square_walk.h"

namespace {

// The back row in its starting order: castle, knight, bishop, queen, king,
// bishop, knight, castle.
void PlaceBackRow(CBoard& board, int y, int colour)
{
    CBoard* b = &board;
    board.squares[0][y] = NewOrThrow<CCastle>(b, 0, y, colour, false);
    board.squares[1][y] = NewOrThrow<CKnight>(b, 1, y, colour);
    board.squares[2][y] = NewOrThrow<CBishop>(b, 2, y, colour);
    board.squares[3][y] = NewOrThrow<CQueen>(b, 3, y, colour);
    board.squares[4][y] = NewOrThrow<CKing>(b, 4, y, colour, false);
    board.squares[5][y] = NewOrThrow<CBishop>(b, 5, y, colour);
    board.squares[6][y] = NewOrThrow<CKnight>(b, 6, y, colour);
    board.squares[7][y] = NewOrThrow<CCastle>(b, 7, y, colour, false);
}

// A new board's squares hold indeterminate pointers, which Clear would try to delete, so the
// constructors null them this way.
void NullSquares(CBoard& board)
{
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            board.squares[x][y] = nullptr;
}

// Fills the squares of target, all null, with clones of source's pieces.
// Clone throws CFatalError when memory runs out.
void DeepCopy(CBoard& target, const CBoard& source)
{
    ForEachSquare([&](int x, int y) {
        const CBasePiece* piece = source.squares[x][y];
        assert(piece && !target.squares[x][y]);
        // Empty squares, most of a board, with a direct call.
        target.squares[x][y] = IsEmptySquare(*piece)
                                   ? static_cast<const CEmpty*>(piece)->Clone(&target)
                                   : piece->Clone(&target);
    });
    target.turn = source.turn;
    target.promotion = source.promotion;
    // A board is copied only between operations, when no piece is pending, so there is none to
    // clone.
    assert(!source.pending);
    target.pending = nullptr;
}

}  // namespace

CBoard::CBoard() : turn(COLOUR_WHITE), promotion(KIND_QUEEN), pending(nullptr)
{
    NullSquares(*this);
    RunOrExitOnFatal([this] { SetUp(); });
}

CBoard::CBoard(const CBoard& other) : turn(other.turn), promotion(other.promotion), pending(nullptr)
{
    NullSquares(*this);
    RunOrExitOnFatal([&] { DeepCopy(*this, other); });
}

CBoard& CBoard::operator=(const CBoard& other)
{
    // Clearing first would delete the very pieces to be copied.
    if (this == &other)
        return *this;
    Clear();
    RunOrExitOnFatal([&] { DeepCopy(*this, other); });
    return *this;
}

CBoard::~CBoard() { Clear(); }

// Leaves null pointers, not CEmpty objects: the board must be refilled before it is printed or
// tested for check.
void CBoard::Clear()
{
    ForEachSquare([this](int x, int y) {
        DeletePiece(squares[x][y]);
        squares[x][y] = nullptr;
    });
    DeletePiece(pending);
    pending = nullptr;
}

// On a board in use Clear must come first, or the old pieces would be overwritten and leaked.
void CBoard::SetUp()
{
    for (int x = 0; x < 8; ++x) {
        assert(!squares[x][1] && !squares[x][6]);
        squares[x][1] = NewOrThrow<CPawn>(this, x, 1, COLOUR_WHITE);
        squares[x][6] = NewOrThrow<CPawn>(this, x, 6, COLOUR_BLACK);
        for (int y = 2; y <= 5; ++y)
            squares[x][y] = NewOrThrow<CEmpty>(this, x, y);
    }
    PlaceBackRow(*this, 0, COLOUR_WHITE);
    PlaceBackRow(*this, 7, COLOUR_BLACK);
    turn = COLOUR_WHITE;
    promotion = KIND_QUEEN;
    pending = nullptr;
}

std::ostream& operator<<(std::ostream& out, const CBoard& board)
{
    out << "\\board{";
    // Row 7, black's home row, is written first; after row 0 the brace closes without opening
    // another.
    for (int y = 7; y >= 0; --y) {
        for (int x = 0; x < 8; ++x)
            out << board.squares[x][y]->GetSymbol();
        out << (y > 0 ? "}\n      {" : "}\n");
    }
    return out;
}
