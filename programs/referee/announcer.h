#ifndef PROGRAMS_REFEREE_ANNOUNCER_H
#define PROGRAMS_REFEREE_ANNOUNCER_H

#include <ostream>

#include "events/event.h"
#include "programs/referee/game_events.h"
#include "programs/referee/views.h"

// What the referee says as the game goes, in one place: each event goes to
// the terminal as its scoresheet line when it has one (ScoresheetLine),
// each flushed, and to the events feed as its JSON line. The terminal's
// scoresheet is thus the feed's texts, one a line.
class CAnnouncer {
public:
    CAnnouncer(std::ostream& terminal, CViews& views);
    CAnnouncer(const CAnnouncer&) = delete;
    CAnnouncer& operator=(const CAnnouncer&) = delete;

    // Announces the events in their order (and what announcing them brings
    // about, such as a full history), and clears them.
    void Announce(CEvents& events);
    void Announce(const CEvent& event);

    CViews& Views() { return views; }

private:
    std::ostream& terminal;
    CViews& views;
};

#endif
