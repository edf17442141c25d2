#ifndef CHESS_PIECES_H
#define CHESS_PIECES_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>

#include "chess/board.h"
#include "chess/piece_pool.h"

// Base of all pieces. Virtual slots, in order: GetSymbol, GetKind, Clone,
// ThreatensKing, IsValidMove, OnMove; the virtual destructor follows them.
class CBasePiece {
public:
    CBasePiece(CBoard* b, int px, int py, int c);

    virtual char GetSymbol() const = 0;
    virtual int GetKind() const = 0;
    // A new piece with the same fields, attached to b (or detached when null);
    // it belongs to b, or to the caller when b is null. Throws CFatalError
    // when the piece cannot be allocated.
    virtual CBasePiece* Clone(CBoard* b) const = 0;
    virtual bool ThreatensKing(int c) const = 0;
    virtual bool IsValidMove(const CMove& m) const = 0;
    virtual void OnMove(const CMove& m) = 0;
    virtual ~CBasePiece() = default;

    // Pieces live in the fixed-size blocks of the piece pool (piece_pool.h).
    // The nothrow form answers null when memory runs out, the plain form
    // throws std::bad_alloc.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept
    {
        assert(size <= PIECE_BLOCK_SIZE);
        (void)size;
        return AllocatePieceBlock();
    }
    static void operator delete(void* p) noexcept { FreePieceBlock(p); }
    static void operator delete(void* p, const std::nothrow_t&) noexcept { FreePieceBlock(p); }

    int8_t x;
    int8_t y;
    int32_t colour;
    CBoard* board;  // not owned; null for a detached copy
};

// An empty square. Final, and the only piece of colour 2: IsEmptySquare
// recognises it by its colour, so that the calls made on every square of a
// board (copies, move notifications, deletion) go to it directly rather
// than through the virtual table.
class CEmpty final : public CBasePiece {
public:
    CEmpty(CBoard* b, int px, int py);
    char GetSymbol() const override;
    int GetKind() const override;
    CBasePiece* Clone(CBoard* b) const override;
    bool ThreatensKing(int c) const override;
    bool IsValidMove(const CMove& m) const override;
    void OnMove(const CMove& m) override;
};

// Copies the piece with all its fields and attaches the copy to b.
template <class T>
CBasePiece* CloneAs(const T& piece, CBoard* b)
{
    T* copy = NewOrThrow<T>(piece);  // owned by b, or by the caller
    copy->board = b;
    return copy;
}

// Inline: a board copy clones its empty squares with direct calls.
inline CBasePiece* CEmpty::Clone(CBoard* b) const { return CloneAs(*this, b); }

class CPawn : public CBasePiece {
public:
    CPawn(CBoard* b, int px, int py, int c);
    char GetSymbol() const override;
    int GetKind() const override;
    CBasePiece* Clone(CBoard* b) const override;
    bool ThreatensKing(int c) const override;
    bool IsValidMove(const CMove& m) const override;
    void OnMove(const CMove& m) override;
    bool HasDoubleStepped() const { return doubleStep; }
    void SetDoubleStepped(bool value) { doubleStep = value; }

    bool doubleStep;
};

class CKnight : public CBasePiece {
public:
    CKnight(CBoard* b, int px, int py, int c);
    char GetSymbol() const override;
    int GetKind() const override;
    CBasePiece* Clone(CBoard* b) const override;
    bool ThreatensKing(int c) const override;
    bool IsValidMove(const CMove& m) const override;
    void OnMove(const CMove& m) override;
};

class CBishop : public CBasePiece {
public:
    CBishop(CBoard* b, int px, int py, int c);
    char GetSymbol() const override;
    int GetKind() const override;
    CBasePiece* Clone(CBoard* b) const override;
    bool ThreatensKing(int c) const override;
    bool IsValidMove(const CMove& m) const override;
    void OnMove(const CMove& m) override;
};

// The rook.
class CCastle : public CBasePiece {
public:
    CCastle(CBoard* b, int px, int py, int c, bool hasMoved);
    char GetSymbol() const override;
    int GetKind() const override;
    CBasePiece* Clone(CBoard* b) const override;
    bool ThreatensKing(int c) const override;
    bool IsValidMove(const CMove& m) const override;
    void OnMove(const CMove& m) override;
    bool HasMoved() const { return moved; }
    void SetMoved(bool value) { moved = value; }

    bool moved;
};

class CQueen : public CBasePiece {
public:
    CQueen(CBoard* b, int px, int py, int c);
    char GetSymbol() const override;
    int GetKind() const override;
    CBasePiece* Clone(CBoard* b) const override;
    bool ThreatensKing(int c) const override;
    bool IsValidMove(const CMove& m) const override;
    void OnMove(const CMove& m) override;
};

class CKing : public CBasePiece {
public:
    CKing(CBoard* b, int px, int py, int c, bool hasMoved);
    char GetSymbol() const override;
    int GetKind() const override;
    CBasePiece* Clone(CBoard* b) const override;
    bool ThreatensKing(int c) const override;
    bool IsValidMove(const CMove& m) const override;
    void OnMove(const CMove& m) override;
    bool HasMoved() const { return moved; }
    void SetMoved(bool value) { moved = value; }

    bool moved;
};

// The move starts on the piece's own square.
inline bool StartsOn(const CMove& m, const CBasePiece& piece)
{
    return SquareX(m.from) == piece.x && SquareY(m.from) == piece.y;
}

// A step across the board: columns and rows to go.
struct Step {
    int dx;
    int dy;
};

// How far a move goes.
inline Step StepOf(const CMove& m)
{
    return {SquareX(m.to) - SquareX(m.from), SquareY(m.to) - SquareY(m.from)};
}

// True for an empty square, told by its colour without a virtual call.
inline bool IsEmptySquare(const CBasePiece& piece)
{
    assert((piece.colour == COLOUR_NONE) == (piece.GetKind() == KIND_EMPTY));
    return piece.colour == COLOUR_NONE;
}

// Deletes a piece (null is ignored); an empty square with a direct call.
inline void DeletePiece(CBasePiece* piece)
{
    if (piece && IsEmptySquare(*piece))
        delete static_cast<CEmpty*>(piece);
    else
        delete piece;
}

#endif
