#ifndef NOTATION_PLAY_MOVE_H
#define NOTATION_PLAY_MOVE_H

#include "chess/board.h"
#include "notation/fen.h"
#include "notation/uci_move.h"

// Whether the promotion kind of m must be announced to the peer: m
// promotes to another piece than the board's promotion field makes.
bool AnnouncesPromotion(const CBoard& board, const CUciMove& m);

// Carries m out on board as the two boards of a game do, without checking
// it: an announced promotion kind holds for this move only (the queen is
// the kind again after it), the clocks count the move and the turn passes.
void PlayUciMove(CBoard& board, CMoveClocks& clocks, const CUciMove& m);

#endif
