#ifndef EVENTS_START_TIME_H
#define EVENTS_START_TIME_H

#include <ctime>
#include <string>

// A moment as the game event's start gives it: local time, ISO 8601 with
// the offset from UTC, "2027-01-01T14:22:05+01:00" ("+00:00" for UTC).
std::string StartTimeText(std::time_t when);

#endif
