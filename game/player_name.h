#ifndef GAME_PLAYER_NAME_H
#define GAME_PLAYER_NAME_H

#include <cstddef>
#include <string>

// The longest name of a player, in bytes, as it is kept: short enough for
// a window's line and for a file name made of both players' names.
constexpr size_t MAX_PLAYER_NAME = 64;

// The names a game gives its players when none is given.
constexpr const char* DEFAULT_WHITE_NAME = "White";
constexpr const char* DEFAULT_BLACK_NAME = "Black";

// A player's name from outside (a command line, an engine's own name),
// made what the record's tags hold (PgnTagValue: control characters
// dropped, quotes and backslashes replaced, the bytes that are not UTF-8
// replaced), so that the record, the scoresheet and every view show the
// same name. Sets name and returns true, or returns false for a text that
// is empty, or longer than MAX_PLAYER_NAME, once made so.
bool ReadPlayerName(const std::string& given, std::string& name);

#endif
