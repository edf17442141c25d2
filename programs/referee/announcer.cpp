/*
 * Sends each event to the terminal first, then to the views.
 */
#include "programs/referee/announcer.h"

#include <optional>
#include <string>

CAnnouncer::CAnnouncer(std::ostream& terminalOut, CViews& feed) : terminal(terminalOut), views(feed)
{
}

void CAnnouncer::Announce(const CEvent& event)
{
    CEvents said;
    if (const std::optional<std::string> line = ScoresheetLine(event))
        terminal << *line << std::endl;
    views.Add(event, said);
    // Events that Add put in said are announced in turn, recursively, until an Add brings none.
    Announce(said);
}

void CAnnouncer::Announce(CEvents& events)
{
    for (const CEvent& event : events)
        Announce(event);
    events.clear();
}
