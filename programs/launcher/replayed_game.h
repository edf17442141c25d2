#ifndef PROGRAMS_LAUNCHER_REPLAYED_GAME_H
#define PROGRAMS_LAUNCHER_REPLAYED_GAME_H

#include <string>
#include <vector>

#include "notation/uci_move.h"

// A game of a PGN file, to be stepped through in a watch window.
struct CReplayedGame {
    std::string white, black;  // its players' tags ("?" when none)
    std::string result;        // its result token, "*" when none
    std::vector<CUciMove> moves;
};

// Game number (from 1) of the PGN file at path, ours or another program's
// (LoadPgnFile, ReadPgnGame: comments, NAGs and variations passed over).
// A watch window shows a game from the initial position: a game set up
// from a FEN is refused. Throws CLaunchError, "Unable to open PATH: " and
// the reader's error text (naming the game, the move and the line) or why.
CReplayedGame ReadReplayedGame(const std::string& path, int number);

#endif
