#ifndef PROGRAMS_LAUNCHER_UNFINISHED_GAME_H
#define PROGRAMS_LAUNCHER_UNFINISHED_GAME_H

#include <string>

// The record in folder, a file whose name ends in ".pgn", that was changed
// last among those that can be resumed (ReadResumableRecord), or an empty
// text when none can (or the folder cannot be read). Records of the same
// time are taken in the order of their names, the last first.
std::string NewestUnfinishedGame(const std::string& folder);

#endif
