#ifndef GAME_FLAG_FALL_H
#define GAME_FLAG_FALL_H

#include <string>

#include "chess/board.h"
#include "game/endings.h"

// Whether colour could still checkmate the other side by some series of
// legal moves, however badly the other side played, judged by the material
// on board (see flag_fall.cpp for the cases).
bool CouldCheckmate(const CBoard& board, int colour);

// What a side's flag falling makes of the game: the other side wins, unless
// it could not checkmate, and then the game is drawn.
struct CFlagFall {
    int flagged = COLOUR_WHITE;  // the side whose time is up
    bool drawn = false;          // the other side could not checkmate
};

// The flag fall of flagged in the position on board.
CFlagFall JudgeFlagFall(const CBoard& board, int flagged);

// The line announcing it:
//   "White's time is up: black wins."
//   "Black's time is up, but white cannot checkmate: the game is drawn."
std::string FlagFallText(const CFlagFall& fall);
// The result it gives the game: "1-0", "0-1" or "1/2-1/2".
const char* FlagFallResult(const CFlagFall& fall);

// The flag fall as an ending of the game (kFlagFall or kFlagFallDrawn),
// and back.
CEnding FlagFallEnding(const CFlagFall& fall);
CFlagFall FlagFallOf(const CEnding& ending);

#endif
