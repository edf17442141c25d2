#include "game/time_control.h"

#include <cassert>

#include "input/decimal_number.h"

namespace {

constexpr int MAX_BASE_MINUTES = CTimeControl::MAX_BASE_SECONDS / 60;
// The most decimals BASE may have: every time of whole seconds that a
// decimal of minutes writes exactly (a multiple of 3 s) needs two at most.
constexpr size_t MAX_BASE_DECIMALS = 2;

// A time of whole seconds written as minutes with decimals: fraction/60 of
// a minute is a finite decimal only for a multiple of 3 seconds.
[[maybe_unused]] bool IsWrittenInMinutes(int seconds) { return seconds % 60 % 3 == 0; }

// BASE, minutes with at most two decimals, into whole seconds.
std::optional<int> ReadBaseSeconds(const std::string& text)
{
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    int minutes = 0;
    if (!ReadDecimalInt(whole, 0, MAX_BASE_MINUTES, minutes))
        return std::nullopt;
    int hundredths = 0;  // of a minute
    if (point != std::string::npos) {
        const std::string decimals = text.substr(point + 1);
        if (decimals.empty() || decimals.size() > MAX_BASE_DECIMALS
            || !ReadDecimalInt(decimals, 0, 99, hundredths))
            return std::nullopt;
        if (decimals.size() == 1)
            hundredths *= 10;
    }
    // A hundredth of a minute is 0.6 s: whole seconds need a multiple of 5.
    if (hundredths % 5 != 0)
        return std::nullopt;
    const int seconds = minutes * 60 + hundredths * 60 / 100;
    if (seconds <= 0 || seconds > CTimeControl::MAX_BASE_SECONDS)
        return std::nullopt;
    return seconds;
}

}  // namespace

const char* const CTimeControl::FORMAT =
    "BASE+INCREMENT, BASE in minutes (more than 0, at most 1440, with at most two decimals making"
    " whole seconds: 0.5, 3, 15), INCREMENT in seconds (0 to 3600)";

std::optional<CTimeControl> CTimeControl::Parse(const std::string& text)
{
    const size_t plus = text.find('+');
    if (plus == std::string::npos)
        return std::nullopt;
    const std::optional<int> base = ReadBaseSeconds(text.substr(0, plus));
    int increment = 0;
    if (!base || !ReadDecimalInt(text.substr(plus + 1), 0, MAX_INCREMENT_SECONDS, increment))
        return std::nullopt;
    return CTimeControl(*base, increment);
}

CTimeControl::CTimeControl(int baseSecondsValue, int incrementSecondsValue)
    : baseSeconds(baseSecondsValue), incrementSeconds(incrementSecondsValue)
{
    assert(baseSeconds > 0 && baseSeconds <= MAX_BASE_SECONDS);
    assert(IsWrittenInMinutes(baseSeconds));
    assert(incrementSeconds >= 0 && incrementSeconds <= MAX_INCREMENT_SECONDS);
}

std::string CTimeControl::PgnTag() const
{
    return std::to_string(baseSeconds) + "+" + std::to_string(incrementSeconds);
}

std::string CTimeControl::Text() const
{
    std::string base = std::to_string(baseSeconds / 60);
    const int hundredths = baseSeconds % 60 * 100 / 60;  // exact: a multiple of 3 s
    if (hundredths != 0) {
        base += '.';
        base += char('0' + hundredths / 10);
        if (hundredths % 10 != 0)
            base += char('0' + hundredths % 10);
    }
    return base + "+" + std::to_string(incrementSeconds);
}
