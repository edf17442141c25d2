#ifndef EVENTS_EVENT_NAMES_H
#define EVENTS_EVENT_NAMES_H

#include <cstddef>
#include <optional>
#include <string_view>

#include "events/event.h"

// The words the feed writes for sides, results and ending kinds, and the
// names of its event types: one table each, read both ways.

const char* SideName(ESide side);  // "white", "black"
std::optional<ESide> SideNamed(std::string_view name);

const char* ResultName(EResult result);  // "1-0", "0-1", "1/2-1/2"
std::optional<EResult> ResultNamed(std::string_view name);

const char* EndingKindName(EEndingKind kind);  // "checkmate", "fifty_moves", ...
std::optional<EEndingKind> EndingKindNamed(std::string_view name);

// The "type" of an event: "game", "move", ...
const char* EventTypeName(const CEvent& event);
// The "type" of CEvent's alternative index.
const char* EventTypeNameAt(size_t index);

#endif
