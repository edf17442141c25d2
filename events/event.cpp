/*
 * Compares events member by member and picks out the scoresheet line an event carries. The
 * comparisons tie references to the members into tuples, so nothing is copied. A member added to
 * an event must be added to both ties, in the same place, or it has no effect on equality.
 * ScoresheetLine lets the variant choose an overload of CLineOf by the event's type.
 */
#include "events/event.h"

#include <tuple>

ESide Opponent(ESide side) { return side == ESide::kWhite ? ESide::kBlack : ESide::kWhite; }

// The events that hold optional clock times compare them through this operator. Two absent times
// are equal, while absent times differ from present ones even at 0 ms.
bool operator==(const CClockTimes& a, const CClockTimes& b)
{
    return std::tie(a.whiteMs, a.blackMs) == std::tie(b.whiteMs, b.blackMs);
}

bool operator==(const CEventTimeControl& a, const CEventTimeControl& b)
{
    return std::tie(a.text, a.baseMs, a.incrementMs) == std::tie(b.text, b.baseMs, b.incrementMs);
}

bool operator==(const CGameEvent& a, const CGameEvent& b)
{
    // The addresses compare as a sequence, so the same ones in another order make the events
    // unequal.
    return std::tie(a.version, a.white, a.black, a.computer, a.start, a.record, a.timeControl,
                    a.port, a.addresses, a.watchPort, a.fen)
           == std::tie(b.version, b.white, b.black, b.computer, b.start, b.record, b.timeControl,
                       b.port, b.addresses, b.watchPort, b.fen);
}

bool operator==(const CJoinedEvent& a, const CJoinedEvent& b)
{
    return std::tie(a.side, a.times, a.text) == std::tie(b.side, b.times, b.text);
}

bool operator==(const CMoveEvent& a, const CMoveEvent& b)
{
    return std::tie(a.ply, a.side, a.text, a.san, a.uci, a.fen, a.times)
           == std::tie(b.ply, b.side, b.text, b.san, b.uci, b.fen, b.times);
}

bool operator==(const CEndingEvent& a, const CEndingEvent& b)
{
    return std::tie(a.kind, a.text, a.result, a.side) == std::tie(b.kind, b.text, b.result, b.side);
}

bool operator==(const CClockEvent& a, const CClockEvent& b)
{
    return std::tie(a.times, a.running) == std::tie(b.times, b.running);
}

bool operator==(const CLeftEvent& a, const CLeftEvent& b)
{
    return std::tie(a.side, a.text) == std::tie(b.side, b.text);
}

bool operator==(const CSpectatorsEvent& a, const CSpectatorsEvent& b)
{
    return std::tie(a.count, a.text) == std::tie(b.count, b.text);
}

bool operator==(const CRecordEvent& a, const CRecordEvent& b)
{
    return std::tie(a.path, a.error, a.text) == std::tie(b.path, b.error, b.text);
}

bool operator==(const CNoticeEvent& a, const CNoticeEvent& b) { return a.text == b.text; }

namespace {

// The line of each event type that carries one.
struct CLineOf {
    std::optional<std::string> operator()(const CJoinedEvent& e) const { return e.text; }
    std::optional<std::string> operator()(const CMoveEvent& e) const { return e.text; }
    // A plain string is wrapped as it is, so an empty text still counts as a line. Only joined and
    // record events, whose text is optional, can return none from their own overload.
    std::optional<std::string> operator()(const CEndingEvent& e) const { return e.text; }
    std::optional<std::string> operator()(const CLeftEvent& e) const { return e.text; }
    std::optional<std::string> operator()(const CSpectatorsEvent& e) const { return e.text; }
    std::optional<std::string> operator()(const CRecordEvent& e) const { return e.text; }
    std::optional<std::string> operator()(const CNoticeEvent& e) const { return e.text; }
    // Takes the types without an overload above, the game and clock events. An exact non-template
    // overload wins over it, so a new event type that carries a line needs its own, or that line
    // is silently dropped.
    template <class Other>
    std::optional<std::string> operator()(const Other&) const
    {
        return std::nullopt;
    }
};

}  // namespace

std::optional<std::string> ScoresheetLine(const CEvent& event)
{
    return std::visit(CLineOf(), event);
}
