#ifndef NOTATION_NOTATION_H
#define NOTATION_NOTATION_H

#include <string>

// The written forms of squares and pieces shared by FEN and UCI moves.

// "a1" to "h8" for the square (x, y) of the board.
std::string SquareName(int x, int y);
// The square code of a name like "e4", or false when text is not one.
bool ParseSquare(const char* text, unsigned char& code);

// "white" for colour 0; any other colour counts as black, as the board's
// rules have it.
const char* ColourName(int colour);

// The lower-case letter of a piece kind: p, n, b, r, q, k.
char KindLetter(int kind);
// The kind of a lower-case piece letter, or -1.
int KindOfLetter(char letter);

#endif
