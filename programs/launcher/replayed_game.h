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
    std::vector<int> senders;  // the side that sent each (the side to move, unless refused)
};

// Game number (from 1) of the PGN file at path, another program's
// (LoadPgnFile, ReadPgnGame: comments, NAGs and variations passed over); a
// watch window shows a game from the initial position, so a game set up
// from a FEN is refused. A record of ours (its Event tag) is one game,
// replayed whole as the windows played it (ReadRecordedText: its games,
// each after the refused move or the draw that ended the one before), and
// number must be 1. Throws CLaunchError, "Unable to open PATH: " and the
// reader's error text (naming the game, the move and the line) or why.
CReplayedGame ReadReplayedGame(const std::string& path, int number);

#endif
