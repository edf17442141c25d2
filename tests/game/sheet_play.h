#ifndef TESTS_GAME_SHEET_PLAY_H
#define TESTS_GAME_SHEET_PLAY_H

#include <string>

#include "game/scoresheet.h"

// Plays moves written in coordinates ("e2e4 e7e8n"), unchecked, as a
// receiving board does: a promotion letter is the kind that board was told
// to make (n 1, b 2, r 3; none or q a queen). Each is sent by the side to
// move, or by the side "/w" or "/b" after it names ("f2f3/b"). Returns
// every line the sheet printed, each ended by "\n".
std::string PlayMoves(CScoresheet& sheet, const std::string& moves);

// The same from a position given as FEN-like text (tests/chess/position.h)
// with its two counters.
std::string PlayFrom(const std::string& fen, const std::string& moves, int halfMoves = 0,
                     int moveNumber = 1);

#endif
