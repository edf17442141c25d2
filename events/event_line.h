#ifndef EVENTS_EVENT_LINE_H
#define EVENTS_EVENT_LINE_H

#include <cstddef>
#include <string>

#include "events/event.h"

// The longest line of the feed, without its line end.
const size_t MAX_EVENT_LINE = 64 * 1024;

// The event as one line of the feed: a JSON object, "type" first and the
// members in the order doc/events.md lists them, ended by "\n". A text
// that is not UTF-8 has its bad bytes replaced (U+FFFD). The line may be
// longer than MAX_EVENT_LINE (a name of 70000 letters): a writer that
// sends it checks.
std::string EventLine(const CEvent& event);

#endif
