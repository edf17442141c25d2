#ifndef EVENTS_EVENT_READER_H
#define EVENTS_EVENT_READER_H

#include <string_view>

#include "events/event.h"
#include "events/event_error.h"

// Reads one line of the feed (without its line end) into event. Returns
// false, with error saying what is wrong, for a line that is not a JSON
// object, of a type this reader does not know, or without a member its type
// needs or with one of the wrong type or range. Members it does not know
// are skipped.
bool ReadEventLine(std::string_view line, CEvent& event, CEventError& error);

#endif
