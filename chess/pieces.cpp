/*
 * Gives the piece classes their construction, letters, kind numbers and cloning, and draws their
 * memory from the piece pool. Apart from the empty square, a piece finds its letter by kind and
 * colour, so its GetSymbol and GetKind must name the same kind. Clone hands the piece to CloneAs,
 * which attaches the copy to the given board.
 */
#include "chess/pieces.h"

#include <new>

#include "chess/piece_letters.h"

namespace {

template <class T>
constexpr bool FitsABlock()
{
    return sizeof(T) <= PIECE_BLOCK_SIZE && alignof(T) <= PIECE_BLOCK_ALIGN;
}

}  // namespace

// Only stores b and does not place the piece on it; px and py must fit int8_t.
CBasePiece::CBasePiece(CBoard* b, int px, int py, int c)
    : x((int8_t)px), y((int8_t)py), colour(c), board(b)
{
}

// The pool's operator new checks size only by assert, so with NDEBUG a larger class would overrun
// its block.
static_assert(FitsABlock<CEmpty>() && FitsABlock<CPawn>() && FitsABlock<CKnight>()
                  && FitsABlock<CBishop>() && FitsABlock<CCastle>() && FitsABlock<CQueen>()
                  && FitsABlock<CKing>(),
              "every piece fits a block of the piece pool");

void* CBasePiece::operator new(std::size_t size)
{
    void* block = operator new(size, std::nothrow);
    // A plain operator new must not return null, as the new expression would construct the piece
    // there unchecked.
    if (!block)
        throw std::bad_alloc();
    return block;
}

CEmpty::CEmpty(CBoard* b, int px, int py) : CBasePiece(b, px, py, COLOUR_NONE) {}
// Squares alternate: (0, 0) sums to 0 and gives '*', (1, 0) sums to 1 and gives a space.
char CEmpty::GetSymbol() const { return (x + y) % 2 == 0 ? '*' : ' '; }
int CEmpty::GetKind() const { return KIND_EMPTY; }

CPawn::CPawn(CBoard* b, int px, int py, int c) : CBasePiece(b, px, py, c), doubleStep(false) {}
char CPawn::GetSymbol() const { return PieceLetter(KIND_PAWN, colour); }
int CPawn::GetKind() const { return KIND_PAWN; }
CBasePiece* CPawn::Clone(CBoard* b) const { return CloneAs(*this, b); }

CKnight::CKnight(CBoard* b, int px, int py, int c) : CBasePiece(b, px, py, c) {}
char CKnight::GetSymbol() const { return PieceLetter(KIND_KNIGHT, colour); }
int CKnight::GetKind() const { return KIND_KNIGHT; }
CBasePiece* CKnight::Clone(CBoard* b) const { return CloneAs(*this, b); }

CBishop::CBishop(CBoard* b, int px, int py, int c) : CBasePiece(b, px, py, c) {}
char CBishop::GetSymbol() const { return PieceLetter(KIND_BISHOP, colour); }
int CBishop::GetKind() const { return KIND_BISHOP; }
CBasePiece* CBishop::Clone(CBoard* b) const { return CloneAs(*this, b); }

CCastle::CCastle(CBoard* b, int px, int py, int c, bool hasMoved)
    : CBasePiece(b, px, py, c), moved(hasMoved)
{
}
char CCastle::GetSymbol() const { return PieceLetter(KIND_CASTLE, colour); }
int CCastle::GetKind() const { return KIND_CASTLE; }
CBasePiece* CCastle::Clone(CBoard* b) const { return CloneAs(*this, b); }

CQueen::CQueen(CBoard* b, int px, int py, int c) : CBasePiece(b, px, py, c) {}
char CQueen::GetSymbol() const { return PieceLetter(KIND_QUEEN, colour); }
int CQueen::GetKind() const { return KIND_QUEEN; }
CBasePiece* CQueen::Clone(CBoard* b) const { return CloneAs(*this, b); }

CKing::CKing(CBoard* b, int px, int py, int c, bool hasMoved)
    : CBasePiece(b, px, py, c), moved(hasMoved)
{
}
char CKing::GetSymbol() const { return PieceLetter(KIND_KING, colour); }
int CKing::GetKind() const { return KIND_KING; }
// CloneAs takes its type from *this, so a subclass without its own Clone would be copied as a
// plain CKing; moved is copied too.
CBasePiece* CKing::Clone(CBoard* b) const { return CloneAs(*this, b); }
