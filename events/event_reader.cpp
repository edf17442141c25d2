/*
 * Reads one line of JSON into a typed event. ReadEventLine parses the line with a bound on
 * nesting, finds "type", and tries CEvent's alternatives in turn until one has that name; the
 * matching ReadInto then fetches its members through CMembers. A missing or wrong member is thrown
 * as CMemberFault from deep inside these calls and turned into the returned error in one place.
 * The event is assigned only once all its members have been read, so a refused line leaves the
 * caller's event as it was.
 */
#include "events/event_reader.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "events/event_names.h"
#include "input/port_number.h"
#include "input/printable.h"

namespace {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects a line may have: an event is
// two deep at most, and a bound keeps a hostile line from building a deep
// tree.
const int MAX_DEPTH = 8;
// The most bytes of a peer's text quoted in an error.
const size_t MAX_QUOTED = 60;

// text made printable and cut, between two characters, to at most most
// bytes (an escape counts what it takes to write), "..." marking a cut.
std::string CutPrintable(std::string_view text, size_t most)
{
    std::string shown;
    // Going byte by byte keeps an escape whole. With most 60 and 58 bytes shown, a next piece of 4
    // bytes does not fit, so the text ends at 58 bytes plus "...". The mark is not counted in
    // most: the result can be 3 bytes longer.
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string next = Printable(std::string(1, text[i]));
        if (shown.size() + next.size() > most)
            return shown + "...";
        shown += next;
    }
    return shown;
}

// A peer's text, quoted in an error: printable, and cut short.
std::string Quoted(std::string_view text) { return "\"" + CutPrintable(text, MAX_QUOTED) + "\""; }

// Thrown while reading an object's members; ReadEventLine makes it the
// error it returns.
struct CMemberFault {
    EEventError kind;
    std::string text;
};

// Thrown by the parser's callback when a line nests too deep.
struct CTooDeep {};

// An event object's members, each read as its type needs it.
class CMembers {
public:
    // Keeps a reference and a pointer, not copies: the JSON object and the type's name must
    // outlive this reader.
    CMembers(const Json& members, const char* eventType) : object(members), type(eventType) {}

    bool Has(const char* name) const { return object.contains(name); }

    std::string Text(const char* name) const
    {
        const Json& value = Member(name);
        if (!value.is_string())
            Wrong(name, "a string");
        return value.get<std::string>();
    }
    std::optional<std::string> TextOrNull(const char* name) const
    {
        // Null is accepted here but absence is not: Member throws when the key is missing.
        // OptionalText is the reverse, accepting absence and refusing null.
        if (Member(name).is_null())
            return std::nullopt;
        return Text(name);
    }
    // A member that may be left out, or be a string.
    std::optional<std::string> OptionalText(const char* name) const
    {
        if (!Has(name))
            return std::nullopt;
        return Text(name);
    }

    // Reads an integer within low and high, both included. A number written with a fraction or
    // exponent, such as 1.0, is stored as floating point and refused even when its value is whole.
    // high must not be negative, as it is compared unsigned below.
    int64_t Whole(const char* name, int64_t low, int64_t high) const
    {
        const Json& value = Member(name);
        // A high bound of int's maximum or more is a limit of the type rather than of the member,
        // so the message says "from 1 up" instead of quoting a huge number.
        const std::string range =
            "a whole number from " + std::to_string(low)
            + (high >= std::numeric_limits<int>::max() ? " up" : " to " + std::to_string(high));
        if (!value.is_number_integer())
            Wrong(name, range);
        // The parser stores a number without a minus sign as unsigned. It is compared with high
        // before the cast: 9223372036854775808 is one above int64_t's maximum and would turn
        // negative if cast first.
        if (value.is_number_unsigned()) {
            const uint64_t number = value.get<uint64_t>();
            if (number > (uint64_t)high || (int64_t)number < low)
                Wrong(name, range);
            return (int64_t)number;
        }
        const int64_t number = value.get<int64_t>();
        if (number < low || number > high)
            Wrong(name, range);
        return number;
    }
    int Int(const char* name, int low, int high = std::numeric_limits<int>::max()) const
    {
        // The cast loses nothing, since Whole has already held the value between two ints.
        return (int)Whole(name, low, high);
    }
    std::optional<int> IntOrNull(const char* name, int low, int high) const
    {
        if (Member(name).is_null())
            return std::nullopt;
        return Int(name, low, high);
    }

    ESide Side(const char* name) const
    {
        const Json& value = Member(name);
        if (value.is_string())
            if (const std::optional<ESide> side = SideNamed(value.get<std::string>()))
                return *side;
        // Reached for a value that is no string as well as for an unknown word. Wrong is
        // [[noreturn]], so no return is needed after it.
        Wrong(name, "\"white\" or \"black\"");
    }
    std::optional<ESide> SideOrNull(const char* name) const
    {
        if (Member(name).is_null())
            return std::nullopt;
        return Side(name);
    }

    std::optional<EResult> ResultOrNull(const char* name) const
    {
        const Json& value = Member(name);
        if (value.is_null())
            return std::nullopt;
        if (value.is_string())
            if (const std::optional<EResult> result = ResultNamed(value.get<std::string>()))
                return result;
        Wrong(name, "\"1-0\", \"0-1\", \"1/2-1/2\" or null");
    }

    EEndingKind EndingKind(const char* name) const
    {
        const Json& value = Member(name);
        if (value.is_string())
            if (const std::optional<EEndingKind> kind = EndingKindNamed(value.get<std::string>()))
                return *kind;
        Wrong(name, "a kind of ending");
    }

    std::vector<std::string> Texts(const char* name) const
    {
        const Json& value = Member(name);
        if (!value.is_array())
            Wrong(name, "an array of strings");
        std::vector<std::string> texts;
        for (const Json& entry : value) {
            // One bad entry refuses the whole array, while an empty array is accepted and gives an
            // empty vector.
            if (!entry.is_string())
                Wrong(name, "an array of strings");
            texts.push_back(entry.get<std::string>());
        }
        return texts;
    }

    // Both times left, or neither.
    std::optional<CClockTimes> OptionalTimes() const
    {
        // One time alone is an error: with only "white_ms" there, Times runs and reports
        // "black_ms" as missing.
        if (!Has("white_ms") && !Has("black_ms"))
            return std::nullopt;
        return Times();
    }
    CClockTimes Times() const
    {
        const int64_t most = std::numeric_limits<int64_t>::max();
        return {Whole("white_ms", 0, most), Whole("black_ms", 0, most)};
    }

    std::optional<CEventTimeControl> TimeControlOrNull(const char* name) const
    {
        const Json& value = Member(name);
        if (value.is_null())
            return std::nullopt;
        if (!value.is_object())
            Wrong(name, "an object or null");
        // The nested object gets a reader of its own under the same event type, so a fault inside
        // it reads like one of the event's own members: game event without its "base_ms". The base
        // must be at least 1 ms, while the increment may be 0.
        const CMembers control(value, type);
        const int64_t most = std::numeric_limits<int64_t>::max();
        return CEventTimeControl{control.Text("text"), control.Whole("base_ms", 1, most),
                                 control.Whole("increment_ms", 0, most)};
    }

private:
    const Json& Member(const char* name) const
    {
        const auto found = object.find(name);
        if (found == object.end())
            throw CMemberFault{EEventError::kMissingMember,
                               std::string(type) + " event without its \"" + name + "\""};
        return *found;
    }
    // Every check above relies on this not returning: the code after a call to it goes on as if
    // the value had the right type.
    [[noreturn]] void Wrong(const char* name, const std::string& what) const
    {
        throw CMemberFault{EEventError::kWrongMember,
                           std::string(type) + " event whose \"" + name + "\" is not " + what};
    }

    const Json& object;
    const char* type;
};

// Each event type's members, read from its object.
void ReadInto(const CMembers& m, CGameEvent& e)
{
    // Members are read in this order and the first fault ends the reading, so a line with several
    // faults reports only the earliest one here.
    e.version = m.Int("version", 1);
    e.white = m.Text("white");
    e.black = m.Text("black");
    e.computer = m.SideOrNull("computer");
    e.start = m.Text("start");
    e.record = m.TextOrNull("record");
    e.timeControl = m.TimeControlOrNull("time_control");
    e.port = m.Int("port", 1, MAX_PORT);
    e.addresses = m.Texts("addresses");
    e.watchPort = m.IntOrNull("watch_port", 1, MAX_PORT);
    e.fen = m.Text("fen");
}

void ReadInto(const CMembers& m, CJoinedEvent& e)
{
    e.side = m.Side("side");
    e.times = m.OptionalTimes();
    e.text = m.OptionalText("text");
}

void ReadInto(const CMembers& m, CMoveEvent& e)
{
    e.ply = m.Int("ply", 1);
    e.side = m.Side("side");
    e.text = m.Text("text");
    e.san = m.TextOrNull("san");
    e.uci = m.Text("uci");
    e.fen = m.Text("fen");
    e.times = m.OptionalTimes();
}

void ReadInto(const CMembers& m, CEndingEvent& e)
{
    e.kind = m.EndingKind("kind");
    e.text = m.Text("text");
    e.result = m.ResultOrNull("result");
    // A fallen flag must name its side, so Side is called even when the key is absent and then
    // throws kMissingMember. For other kinds the side is read only when present.
    if (e.kind == EEndingKind::kFlag || m.Has("side"))
        e.side = m.Side("side");
}

void ReadInto(const CMembers& m, CClockEvent& e)
{
    e.times = m.Times();
    e.running = m.SideOrNull("running");
}

void ReadInto(const CMembers& m, CLeftEvent& e)
{
    e.side = m.Side("side");
    e.text = m.Text("text");
}

void ReadInto(const CMembers& m, CSpectatorsEvent& e)
{
    e.count = m.Int("count", 0);
    e.text = m.Text("text");
}

void ReadInto(const CMembers& m, CRecordEvent& e)
{
    e.path = m.Text("path");
    e.error = m.OptionalText("error");
    e.text = m.OptionalText("text");
}

void ReadInto(const CMembers& m, CNoticeEvent& e) { e.text = m.Text("text"); }

// Reads object into event as the alternative Index of CEvent when name is
// that alternative's type; false when it is not.
template <size_t Index>
bool ReadIfNamed(const std::string& name, const Json& object, CEvent& event)
{
    const char* type = EventTypeNameAt(Index);
    if (name != type)
        return false;
    // Filled apart from event, then moved in: if ReadInto throws halfway, event still holds its
    // old value.
    std::variant_alternative_t<Index, CEvent> typed;
    ReadInto(CMembers(object, type), typed);
    event = std::move(typed);
    return true;
}

template <size_t... Index>
bool ReadNamed(const std::string& name, const Json& object, CEvent& event,
               std::index_sequence<Index...>)
{
    // The fold over || stops at the first alternative whose name matches, so at most one is read.
    // A fault in that one leaves by exception and is not mistaken for an unknown type.
    return (ReadIfNamed<Index>(name, object, event) || ...);
}

// The parser's message without its "[json.exception...] " prefix, cut
// short and printable.
std::string ParseMessage(const nlohmann::json::parse_error& failure)
{
    std::string message = failure.what();
    const size_t end = message.find("] ");
    // "[json.exception.parse_error.101] parse error at..." becomes "parse error at...". The start
    // is checked too, so that a "] " elsewhere in a message without the prefix cuts nothing off.
    if (message.rfind("[json.exception", 0) == 0 && end != std::string::npos)
        message.erase(0, end + 2);
    return CutPrintable(message, 2 * MAX_QUOTED);
}

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(CEventError& error, EEventError kind, std::string text)
{
    error = CEventError{kind, std::move(text)};
    return false;
}

}  // namespace

bool ReadEventLine(std::string_view line, CEvent& event, CEventError& error)
{
    // Caught before parsing so that a blank line gets a plain text of its own instead of the
    // parser's message.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos)
        return Fail(error, EEventError::kBadJson, "an empty line");
    Json object;
    try {
        object = Json::parse(line.begin(), line.end(),
                             [](int depth, Json::parse_event_t what, const Json&) {
                                 // The outermost object starts at depth 0, so depths 0 to 7 pass
                                 // and the ninth level throws. Throwing abandons the parse at
                                 // once; returning false would only discard that value and read
                                 // on.
                                 if ((what == Json::parse_event_t::object_start
                                      || what == Json::parse_event_t::array_start)
                                     && depth >= MAX_DEPTH)
                                     throw CTooDeep();
                                 return true;
                             });
    } catch (const Json::parse_error& failure) {
        return Fail(error, EEventError::kBadJson, "not JSON: " + ParseMessage(failure));
    } catch (const CTooDeep&) {
        return Fail(error, EEventError::kBadJson,
                    "JSON nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    }
    if (!object.is_object())
        return Fail(error, EEventError::kNotAnObject,
                    std::string("not a JSON object but ") + object.type_name());
    const auto type = object.find("type");
    if (type == object.end())
        return Fail(error, EEventError::kMissingMember, "an object without a \"type\"");
    if (!type->is_string())
        return Fail(error, EEventError::kWrongMember, "an object whose \"type\" is not a string");
    // A reference into object, not a copy; it is still good for the error at the end because
    // object is not changed after parsing.
    const std::string& name = type->get_ref<const std::string&>();
    try {
        if (ReadNamed(name, object, event, std::make_index_sequence<std::variant_size_v<CEvent>>()))
            return true;
    } catch (const CMemberFault& fault) {
        return Fail(error, fault.kind, fault.text);
    }
    // Reached only when no alternative had this name. The name comes from the line, so it is
    // quoted printable and cut.
    return Fail(error, EEventError::kUnknownType, "an event of unknown type " + Quoted(name));
}
