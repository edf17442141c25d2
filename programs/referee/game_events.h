#ifndef PROGRAMS_REFEREE_GAME_EVENTS_H
#define PROGRAMS_REFEREE_GAME_EVENTS_H

#include <string>
#include <vector>

#include "events/event.h"
#include "game/endings.h"
#include "game/game_record.h"
#include "game/scoresheet.h"
#include "game/time_control.h"
#include "game/times_left.h"

// The events the referee's parts announce (doc/events.md), made from what
// the game's subsystems report. Each part appends its events to a list in
// the order they happen; the relay announces them (CAnnouncer).
using CEvents = std::vector<CEvent>;

// The side of the feed for a side of the relay (SIDE_WHITE, SIDE_BLACK).
ESide SideOf(int side);

// The move event of a move the sheet played, the ply-th of the game, sent
// by side, then an ending event for each ending it brought about.
void AppendMoveEvents(const CPlayedMove& played, int ply, int side, CEvents& events);

// A time control as the feed gives it.
CEventTimeControl EventTimeControl(const CTimeControl& control);

// The times left as the feed gives them.
CClockTimes ClockTimes(const CTimesLeft& times);

// An ending as the sheet announced it (a flag fall with the side whose
// time is up).
CEndingEvent EndingEvent(const CEnding& ending);

// A record file's path as the events give it: whole (absolute), for a view
// that runs in another folder.
std::string EventRecordPath(const std::string& path);

// The record event of a record that can no longer be written, with the
// line that says so (RecordStoppedLine).
CRecordEvent RecordFailureEvent(const CRecordError& failure);

#endif
