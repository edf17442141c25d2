#ifndef PROGRAMS_LAUNCHER_REPLAY_BYTES_H
#define PROGRAMS_LAUNCHER_REPLAY_BYTES_H

#include <string>

#include "programs/launcher/replay_server.h"
#include "programs/launcher/replayed_game.h"

// What a replay of game sends a watch window: the frames of its moves
// (GameFrames), no head.
CReplayBytes ReplayFrames(const CReplayedGame& game);

// What it sends a game panel, as a referee's events feed: the game event
// (the players, the file at path, watchPort standing for the game's ports,
// the initial position) and black's joining, then each move's events (the
// move, and the endings it brings about), the moves played on a scoresheet
// as the windows play them.
CReplayBytes ReplayEvents(const CReplayedGame& game, const std::string& path, int watchPort);

#endif
