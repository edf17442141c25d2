/*
 * Maps enum values to the feed's words and back by linear search through one table per enum, so
 * writer and reader share the same spelling. Event types have no enum: their names stand in an
 * array indexed by the variant's index, which EventTypeName takes from the event.
 */
#include "events/event_names.h"

#include <cassert>
#include <cstddef>
#include <utility>

namespace {

// The table is taken by reference to an array so that N is deduced and the loop covers all of it.
// A value without an entry stops at the assert, or yields "" where asserts are compiled out.
template <class Value, size_t N>
const char* NameIn(const std::pair<Value, const char*> (&table)[N], Value value)
{
    for (const auto& [entry, name] : table)
        if (entry == value)
            return name;
    assert(false && "every value has a name");
    return "";
}

// The match is exact, case included: "white" gives kWhite, "White" gives nullopt.
template <class Value, size_t N>
std::optional<Value> ValueIn(const std::pair<Value, const char*> (&table)[N], std::string_view name)
{
    for (const auto& [entry, entryName] : table)
        if (name == entryName)
            return entry;
    return std::nullopt;
}

const std::pair<ESide, const char*> SIDES[] = {
    {ESide::kWhite, "white"},
    {ESide::kBlack, "black"},
};

const std::pair<EResult, const char*> RESULTS[] = {
    {EResult::kWhiteWins, "1-0"},
    {EResult::kBlackWins, "0-1"},
    {EResult::kDraw, "1/2-1/2"},
};

const std::pair<EEndingKind, const char*> ENDING_KINDS[] = {
    {EEndingKind::kCheckmate, "checkmate"},
    {EEndingKind::kStalemate, "stalemate"},
    {EEndingKind::kInsufficientMaterial, "insufficient_material"},
    {EEndingKind::kFiftyMoves, "fifty_moves"},
    {EEndingKind::kSeventyFiveMoves, "seventy_five_moves"},
    {EEndingKind::kThreefold, "threefold"},
    {EEndingKind::kFivefold, "fivefold"},
    {EEndingKind::kNoLongerChess, "no_longer_chess"},
    {EEndingKind::kSheetFull, "sheet_full"},
    {EEndingKind::kFlag, "flag"},
};

// In the order of CEvent's alternatives.
const char* const EVENT_TYPES[] = {"game", "joined",     "move",   "ending", "clock",
                                   "left", "spectators", "record", "notice"};
// This checks the number of names, not their order: swapping two of CEvent's alternatives still
// compiles, and their events would then carry each other's type.
static_assert(sizeof EVENT_TYPES / sizeof EVENT_TYPES[0] == std::variant_size_v<CEvent>,
              "every event type has a name");

}  // namespace

const char* SideName(ESide side) { return NameIn(SIDES, side); }

std::optional<ESide> SideNamed(std::string_view name) { return ValueIn(SIDES, name); }

const char* ResultName(EResult result) { return NameIn(RESULTS, result); }

std::optional<EResult> ResultNamed(std::string_view name) { return ValueIn(RESULTS, name); }

const char* EndingKindName(EEndingKind kind) { return NameIn(ENDING_KINDS, kind); }

std::optional<EEndingKind> EndingKindNamed(std::string_view name)
{
    return ValueIn(ENDING_KINDS, name);
}

const char* EventTypeName(const CEvent& event) { return EventTypeNameAt(event.index()); }

const char* EventTypeNameAt(size_t index)
{
    assert(index < std::variant_size_v<CEvent>);
    return EVENT_TYPES[index];
}
