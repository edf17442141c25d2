// Carrying out a move: the board's ApplyMove and the pieces' OnMove
// notifications (castle exchange, en passant removal, promotion).
#include "chess/board.h"

#include <cassert>

#include "chess/pieces.h"
#include "chess/promotion.h"
#include "chess/square_walk.h"

namespace {

// Swaps the pieces of columns a and b on row y, keeping their x in step.
void ExchangeColumns(CBoard& board, int a, int b, int y)
{
    CBasePiece* first = board.squares[a][y];
    CBasePiece* second = board.squares[b][y];
    first->x = (int8_t)b;
    second->x = (int8_t)a;
    board.squares[a][y] = second;
    board.squares[b][y] = first;
}

}  // namespace

void CBoard::ApplyMove(const CMove& m)
{
    // A code with a nibble above 7 names no square, and a move onto its own
    // square would delete the mover: both are ignored, nobody is told.
    if (IsIgnoredMove(m))
        return;
    assert(!pending);
    ForEachSquare([&](int x, int y) {
        // Read as the walk reaches the square: OnMove may change squares.
        CBasePiece* piece = squares[x][y];
        if (IsEmptySquare(*piece))
            static_cast<CEmpty*>(piece)->OnMove(m);  // direct, and does nothing
        else
            piece->OnMove(m);
    });

    const int fromX = SquareX(m.from), fromY = SquareY(m.from);
    const int toX = SquareX(m.to), toY = SquareY(m.to);
    DeletePiece(squares[toX][toY]);
    CBasePiece* mover = squares[fromX][fromY];
    mover->x = (int8_t)toX;
    mover->y = (int8_t)toY;
    squares[toX][toY] = mover;
    squares[fromX][fromY] = NewOrExit<CEmpty>(this, fromX, fromY);
    DeletePiece(pending);  // the pawn that has just promoted, if any
    pending = nullptr;
}

void CEmpty::OnMove(const CMove&) {}
void CKnight::OnMove(const CMove&) {}
void CBishop::OnMove(const CMove&) {}
void CQueen::OnMove(const CMove&) {}

void CCastle::OnMove(const CMove& m)
{
    if (StartsOn(m, *this))
        moved = true;
}

void CKing::OnMove(const CMove& m)
{
    if (!StartsOn(m, *this))
        return;
    moved = true;
    const int d = SquareX(m.from) - SquareX(m.to);
    // The castle joins the king only from the king's own starting column,
    // along its row, and only when the corner holds a castle; any other
    // two-column move is a plain king move. From another column the
    // exchange could move the king itself onto the destination.
    if (x != 4 || SquareY(m.to) != y || (d != 2 && d != -2))
        return;
    const int corner = d == -2 ? 7 : 0;
    const int beside = d == -2 ? 5 : 3;
    CBasePiece* piece = board->squares[corner][y];
    if (piece->GetKind() != KIND_CASTLE)
        return;
    static_cast<CCastle*>(piece)->moved = true;
    ExchangeColumns(*board, corner, beside, y);
}

void CPawn::OnMove(const CMove& m)
{
    const bool mine = StartsOn(m, *this);
    const Step d = StepOf(m);
    doubleStep = mine && (d.dy == 2 || d.dy == -2);
    if (!mine)
        return;
    const int direction = PawnForward(colour);
    const int toX = SquareX(m.to);
    if (d.dy == direction && (d.dx == 1 || d.dx == -1)
        && IsEmptySquare(*board->squares[toX][SquareY(m.to)])) {
        // En passant: the pawn passed by stands beside this one.
        DeletePiece(board->squares[toX][y]);
        board->squares[toX][y] = NewOrExit<CEmpty>(board, toX, y);
    }
    if (PromotesOnItsMove(*this)) {
        // The new piece takes this pawn's place and makes the move; the
        // board deletes this pawn once the move is done.
        CBasePiece* promoted = nullptr;
        switch (PromotedKind(board->promotion)) {
        case KIND_KNIGHT:
            promoted = NewOrExit<CKnight>(board, x, y, colour);
            break;
        case KIND_BISHOP:
            promoted = NewOrExit<CBishop>(board, x, y, colour);
            break;
        case KIND_CASTLE:
            promoted = NewOrExit<CCastle>(board, x, y, colour, true);
            break;
        default:  // KIND_QUEEN
            promoted = NewOrExit<CQueen>(board, x, y, colour);
            break;
        }
        assert(!board->pending);
        board->squares[x][y] = promoted;
        board->pending = this;
    }
}
