#ifndef TESTS_NOTATION_RANDOM_GAMES_H
#define TESTS_NOTATION_RANDOM_GAMES_H

#include <random>
#include <string>
#include <vector>

#include "chess/board.h"
#include "notation/fen.h"
#include "notation/uci_move.h"

// One ply of a game: the position it is played in and the move.
struct CGamePly {
    CBoard before;
    CMoveClocks clocks;
    CUciMove move;  // a promotion with the kind it makes
};

// A legal game from the initial position, each move picked at random among
// the legal ones (a promotion's kind too) with random, until the side to
// move has none or plies moves are made.
std::vector<CGamePly> RandomGame(std::mt19937& random, int plies);

// The position after the last ply of game (the initial one for none).
CBoard PositionAfter(const std::vector<CGamePly>& game, CMoveClocks& clocks);

// The legal moves of the side to move in coordinates, a promotion once for
// each kind it can make, sorted: equal lists mean the same moves.
std::vector<std::string> LegalMoveTexts(const CBoard& board);

#endif
