#ifndef CHESS_PIECE_LETTERS_H
#define CHESS_PIECE_LETTERS_H

#include <cassert>

#include "chess/board.h"

// The letters of the pieces: a row for each side, in the order of the kind
// numbers (KIND_PAWN to KIND_KING). The pieces answer them from GetSymbol,
// by which the rules recognise a king and a pawn; the board's text dump and
// the written forms of positions and moves use them too. Empty squares have
// symbols of their own (pieces.cpp).
inline constexpr char PIECE_LETTERS[2][KIND_KING + 2] = {"PNBRQK", "pnbrqk"};

// The row of a colour: white's, or black's for any other colour, as the
// rules tell the sides apart.
inline const char* PieceLettersOf(int colour)
{
    return PIECE_LETTERS[colour == COLOUR_WHITE ? 0 : 1];
}

// The letter of a piece of kind (KIND_PAWN to KIND_KING) and colour: upper
// case for white, lower case for black.
inline char PieceLetter(int kind, int colour)
{
    assert(kind >= KIND_PAWN && kind <= KIND_KING);
    return PieceLettersOf(colour)[kind];
}

// The kind whose letter for colour is letter; -1 for any other character,
// the other side's letters included.
inline int KindOfPieceLetter(char letter, int colour)
{
    const char* letters = PieceLettersOf(colour);
    for (int kind = KIND_PAWN; kind <= KIND_KING; ++kind)
        if (letters[kind] == letter)
            return kind;
    return -1;
}

#endif
