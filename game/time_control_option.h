#ifndef GAME_TIME_CONTROL_OPTION_H
#define GAME_TIME_CONTROL_OPTION_H

#include <optional>
#include <string>

#include "command_line/command_line.h"
#include "game/time_control.h"

// The option that gives a game its time control, the same on every
// program that takes one: "--clock BASE+INCREMENT" (time_control.h), read
// into control; without it the game is untimed. A bad value is said as
// "--clock must be BASE+INCREMENT, ..., not '5'".
void ClockOption(CArguments& arguments, std::optional<CTimeControl>& control);

// The option's name, for a program that passes it on.
constexpr const char* CLOCK_OPTION = "--clock";

#endif
