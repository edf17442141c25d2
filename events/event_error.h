#ifndef EVENTS_EVENT_ERROR_H
#define EVENTS_EVENT_ERROR_H

#include <string>

// What is wrong with a line of the feed.
enum class EEventError {
    kLineTooLong,    // longer than MAX_EVENT_LINE
    kUnendedLine,    // the feed ended inside a line
    kBadJson,        // not JSON
    kNotAnObject,    // JSON, but not an object
    kUnknownType,    // an object of a type this reader does not know
    kMissingMember,  // a member the type needs is not there
    kWrongMember,    // a member of the wrong type, or with a value out of its range
};

struct CEventError {
    EEventError kind = EEventError::kBadJson;
    std::string text;  // one line, printable, of bounded length
};

#endif
