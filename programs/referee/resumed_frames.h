#ifndef PROGRAMS_REFEREE_RESUMED_FRAMES_H
#define PROGRAMS_REFEREE_RESUMED_FRAMES_H

#include <vector>

#include "game/resumable_record.h"

// The frames that bring a window from the initial position to where the
// game stopped: each move's (type 1), which the window carries out as a
// move of its peer and after which it passes the turn. A move that makes
// another piece than a queen goes between the promotion messages (type 2)
// of its kind and of the queen, as the engine peer announces its own
// (AnnouncesPromotion): the board makes that piece for that move only, and
// holds the queen again after it, as in the game. Every window, and every
// spectator, is sent the same frames.
std::vector<unsigned char> ResumedFrames(const CResumableGame& game);

#endif
