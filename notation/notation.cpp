/*
 * Converts squares and piece kinds to and from their written letters; x and y count from 0, so (4,
 * 3) is e4.
 */
#include "notation/notation.h"

#include "chess/board.h"
#include "chess/piece_letters.h"

namespace {

// Coordinate notation writes every kind in lower case, black's letters.
const int LOWER_CASE = COLOUR_BLACK;

}  // namespace

std::string SquareName(int x, int y) { return std::string(1, (char)('a' + x)) + (char)('1' + y); }

bool ParseSquare(const char* text, unsigned char& code)
{
    // Only two characters are looked at, and what follows is ignored. An empty text fails on its
    // first character, before text[1] is read.
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
        return false;
    code = SquareCode(text[0] - 'a', text[1] - '1');
    return true;
}

const char* ColourName(int colour) { return colour == COLOUR_WHITE ? "white" : "black"; }

char KindLetter(int kind)
{
    return kind >= KIND_PAWN && kind <= KIND_KING ? PieceLetter(kind, LOWER_CASE) : '?';
}

int KindOfLetter(char letter) { return KindOfPieceLetter(letter, LOWER_CASE); }
