#ifndef GAME_CLOCK_TEXT_H
#define GAME_CLOCK_TEXT_H

#include <cstdint>
#include <string>

// How a time left on the clock is written. Every figure is truncated, never
// rounded up: a side is never shown, nor recorded with, time it did not
// have, and a time that shows no second left may still run (the flag falls
// at no time left, not at a figure). A negative time is written as none.

// The record's comment after a move, with the time left in whole seconds
// as hours, minutes and seconds: "[%clk 0:04:57]", "[%clk 1:30:00]",
// "[%clk 25:00:03]" (hours are not bounded).
std::string ClockComment(int64_t leftMs);

// A clock's face: "1:05:09" from an hour on, "4:57" below it, "0:09.9"
// (tenths) below TENTHS_BELOW_MS, ten seconds.
constexpr int64_t TENTHS_BELOW_MS = 10000;
std::string ClockFace(int64_t leftMs);

#endif
