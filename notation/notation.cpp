#include "notation/notation.h"

#include <cstring>

#include "chess/board.h"

namespace {

const char kKindLetters[] = "pnbrqk";  // in the order of the kind numbers

}  // namespace

std::string SquareName(int x, int y) { return std::string(1, (char)('a' + x)) + (char)('1' + y); }

bool ParseSquare(const char* text, unsigned char& code)
{
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
        return false;
    code = SquareCode(text[0] - 'a', text[1] - '1');
    return true;
}

const char* ColourName(int colour) { return colour == COLOUR_WHITE ? "white" : "black"; }

char KindLetter(int kind)
{
    return kind >= KIND_PAWN && kind <= KIND_KING ? kKindLetters[kind] : '?';
}

int KindOfLetter(char letter)
{
    const char* found = letter != '\0' ? std::strchr(kKindLetters, letter) : nullptr;
    return found ? (int)(found - kKindLetters) : -1;
}
