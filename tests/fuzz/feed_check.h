#ifndef TESTS_FUZZ_FEED_CHECK_H
#define TESTS_FUZZ_FEED_CHECK_H

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "events/event.h"
#include "events/event_line.h"
#include "events/event_reader.h"

// Checks what the referee's feed gave a view against its terminal's lines,
// for the referee's harnesses, aborting on a fault: every line of feed is
// an event the events reader takes and writes back as the same line; the
// moves are numbered from ply 1 on, one more each; a move with SAN has it
// as its line's text after the number; and the events' texts, one a line,
// are the terminal's lines (all of them, or the first ones when the view
// was cut off, the terminal then saying so).
inline void CheckFeed(const std::string& feed, const std::string& terminal)
{
    std::vector<std::string> texts;
    int plies = 0;
    std::istringstream lines(feed);
    for (std::string line; std::getline(lines, line);) {
        CEvent event;
        CEventError error;
        if (!ReadEventLine(line, event, error) || EventLine(event) != line + "\n")
            abort();
        if (const auto* move = std::get_if<CMoveEvent>(&event)) {
            if (move->ply != ++plies)
                abort();
            const std::string& text = move->text;
            if (move->san
                && (text.size() < move->san->size()
                    || text.compare(text.size() - move->san->size(), std::string::npos, *move->san)
                           != 0))
                abort();
        }
        if (const std::optional<std::string> said = ScoresheetLine(event))
            texts.push_back(*said);
    }
    if (!feed.empty() && feed.back() != '\n')
        abort();
    std::vector<std::string> shown;
    std::istringstream terminalLines(terminal);
    bool cutOff = false;
    for (std::string line; std::getline(terminalLines, line);) {
        shown.push_back(line);
        cutOff = cutOff || line.rfind("View 1 ", 0) == 0;
    }
    if (cutOff
            ? texts.size() > shown.size() || !std::equal(texts.begin(), texts.end(), shown.begin())
            : texts != shown)
        abort();
}

#endif
