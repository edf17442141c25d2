#ifndef GAME_TIME_CONTROL_H
#define GAME_TIME_CONTROL_H

#include <cstdint>
#include <optional>
#include <string>

// A time control with an increment: each side has BASE for the game, and
// INCREMENT is added to a side's time after each of its moves.
//
// Written BASE+INCREMENT: BASE in minutes, a whole number or one with one
// or two decimals ("0.5+0", "3+2", "15+10"), INCREMENT in whole seconds.
// BASE must come to a whole number of seconds, more than none and at most
// a day (0.1 is 6 s, 0.25 is 15 s; 0.01, 0.6 s, is refused), so that the
// record's tag, kept in seconds, is exact; every such time is written in
// two decimals at most. INCREMENT is from 0 to 3600 seconds (an hour).
// Nothing else is read: no sign, blank, exponent, empty part or third part.
class CTimeControl {
public:
    // The bounds of the two parts, in seconds.
    static constexpr int MAX_BASE_SECONDS = 24 * 60 * 60;
    static constexpr int MAX_INCREMENT_SECONDS = 60 * 60;
    // What the text of a time control is, for a usage line or an error.
    static const char* const FORMAT;

    // The time control text writes, or none for any other text.
    static std::optional<CTimeControl> Parse(const std::string& text);

    // baseSeconds within 1 and MAX_BASE_SECONDS, a multiple of 3 when it is
    // not whole minutes (the times BASE can write); incrementSeconds within
    // 0 and MAX_INCREMENT_SECONDS.
    CTimeControl(int baseSeconds, int incrementSeconds);

    int64_t BaseMs() const { return baseSeconds * int64_t(1000); }
    int64_t IncrementMs() const { return incrementSeconds * int64_t(1000); }

    // The record's TimeControl tag: the two parts in seconds, "300+3",
    // "30+0" for 0.5+0.
    std::string PgnTag() const;
    // The time control as it is written, with its fewest digits: "5+3",
    // "0.5+0", "0.25+10".
    std::string Text() const;

    bool operator==(const CTimeControl& other) const
    {
        return baseSeconds == other.baseSeconds && incrementSeconds == other.incrementSeconds;
    }
    bool operator!=(const CTimeControl& other) const { return !(*this == other); }

private:
    int baseSeconds;
    int incrementSeconds;
};

#endif
