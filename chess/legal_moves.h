#ifndef CHESS_LEGAL_MOVES_H
#define CHESS_LEGAL_MOVES_H

#include <type_traits>

#include "chess/board.h"
#include "chess/pieces.h"

// Calls visit(move) for every move that a piece of colour accepts on board
// (the piece's own rules, its king left unattacked), from squares and then
// to squares in the order a1, b1 ... h1, a2 ... h8. A promoting move is
// visited once: the kind it makes is the board's promotion field. A visit
// that returns bool stops the walk by returning false.
template <typename Visit>
void ForEachLegalMove(const CBoard& board, int colour, Visit visit)
{
    for (int from = 0; from < 64; ++from) {
        const unsigned char fromCode = SquareCode(from % 8, from / 8);
        const CBasePiece& mover = PieceOn(board, fromCode);
        if (mover.colour != colour)
            continue;
        for (int to = 0; to < 64; ++to) {
            const CMove m(fromCode, SquareCode(to % 8, to / 8));
            if (!mover.IsValidMove(m))
                continue;
            if constexpr (std::is_same_v<decltype(visit(m)), bool>) {
                if (!visit(m))
                    return;
            } else {
                visit(m);
            }
        }
    }
}

// True when colour has at least one legal move on board.
bool HasLegalMove(const CBoard& board, int colour);

#endif
