#ifndef GAME_FRAMES_GAME_FRAMES_H
#define GAME_FRAMES_GAME_FRAMES_H

#include <cstddef>
#include <vector>

#include "notation/uci_move.h"

// The frames that play a recorded game on a window's board from the initial
// position, as its peer would have sent them: each move's (type 1), which
// the window carries out as a move of its peer, passing the turn after it.
// A move that makes another piece than a queen goes between the promotion
// messages (type 2) of its kind and of the queen, as the engine peer
// announces its own (AnnouncesPromotion): a board keeps one promotion kind,
// the last its peer sent, and in every game of ours it holds the queen
// between moves; so the board makes the recorded piece for that move, and
// holds the queen again after it, as in the game. Players' windows and
// spectators' take the same frames.
struct CGameFrames {
    std::vector<unsigned char> bytes;
    // ends[i]: how many of the bytes play the first i + 1 moves.
    std::vector<size_t> ends;

    // How many bytes play the first plies moves (0 to ends.size()).
    size_t BytesOf(size_t plies) const { return plies == 0 ? 0 : ends[plies - 1]; }
};

CGameFrames GameFrames(const std::vector<CUciMove>& moves);

#endif
