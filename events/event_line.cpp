/*
 * Turns an event into one line of JSON. EventLine starts an object with "type", then std::visit
 * picks the CMembersOf overload for the alternative held, which adds its members to that same
 * object before it is dumped. The ordered object keeps insertion order, so the order of the
 * assignments is the order in the line. An unset optional is either written as null, through
 * OrNull, or left out by an if; ReadEventLine tells the two apart, so a member must keep its form.
 */
#include "events/event_line.h"

#include <nlohmann/json.hpp>

#include "events/event_names.h"

namespace {

using Json = nlohmann::ordered_json;

template <class Value, class Convert>
Json OrNull(const std::optional<Value>& value, Convert convert)
{
    return value ? Json(convert(*value)) : Json(nullptr);
}

Json Same(const std::string& text) { return text; }

void PutTimes(Json& object, const std::optional<CClockTimes>& times)
{
    // Without times neither key is written: the reader takes two absent keys as no times, but
    // refuses null for either.
    if (times) {
        object["white_ms"] = times->whiteMs;
        object["black_ms"] = times->blackMs;
    }
}

// Each event's members after its "type".
struct CMembersOf {
    Json& object;

    void operator()(const CGameEvent& e) const
    {
        object["version"] = e.version;
        object["white"] = e.white;
        object["black"] = e.black;
        object["computer"] = OrNull(e.computer, SideName);
        object["start"] = e.start;
        object["record"] = OrNull(e.record, Same);
        object["time_control"] = OrNull(e.timeControl, [](const CEventTimeControl& control) {
            return Json{{"text", control.text},
                        {"base_ms", control.baseMs},
                        {"increment_ms", control.incrementMs}};
        });
        object["port"] = e.port;
        object["addresses"] = e.addresses;
        object["watch_port"] = OrNull(e.watchPort, [](int port) { return port; });
        object["fen"] = e.fen;
    }
    void operator()(const CJoinedEvent& e) const
    {
        object["side"] = SideName(e.side);
        PutTimes(object, e.times);
        if (e.text)
            object["text"] = *e.text;
    }
    void operator()(const CMoveEvent& e) const
    {
        object["ply"] = e.ply;
        object["side"] = SideName(e.side);
        object["text"] = e.text;
        object["san"] = OrNull(e.san, Same);
        object["uci"] = e.uci;
        object["fen"] = e.fen;
        PutTimes(object, e.times);
    }
    void operator()(const CEndingEvent& e) const
    {
        object["kind"] = EndingKindName(e.kind);
        object["text"] = e.text;
        object["result"] = OrNull(e.result, ResultName);
        // Left out when unset, not null: the reader takes a "side" that is present as a name and
        // refuses null.
        if (e.side)
            object["side"] = SideName(*e.side);
    }
    void operator()(const CClockEvent& e) const
    {
        PutTimes(object, std::make_optional(e.times));
        object["running"] = OrNull(e.running, SideName);
    }
    void operator()(const CLeftEvent& e) const
    {
        object["side"] = SideName(e.side);
        object["text"] = e.text;
    }
    void operator()(const CSpectatorsEvent& e) const
    {
        object["count"] = e.count;
        object["text"] = e.text;
    }
    void operator()(const CRecordEvent& e) const
    {
        object["path"] = e.path;
        if (e.error)
            object["error"] = *e.error;
        if (e.text)
            object["text"] = *e.text;
    }
    void operator()(const CNoticeEvent& e) const { object["text"] = e.text; }
};

}  // namespace

std::string EventLine(const CEvent& event)
{
    Json object = {{"type", EventTypeName(event)}};
    std::visit(CMembersOf{object}, event);
    // Indent -1 keeps the object on one line, and dump escapes line ends inside strings, so the
    // "\n" added here is the only one. The replace handler matters because the default one throws
    // on bad UTF-8.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}
