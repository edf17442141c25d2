#ifndef PANEL_GAME_CLOCK_H
#define PANEL_GAME_CLOCK_H

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "events/event.h"
#include "game/clock_text.h"

// Below this a clock shows tenths (ClockFace, game/clock_text.h: "1:02:03"
// from an hour, "4:57" from ten seconds, "0:09.7" below, each figure cut
// down, never rounded up) and is low (the panel shows it red).
const int64_t LOW_TIME_MS = TENTHS_BELOW_MS;

// Both sides' clocks as a view runs them between the feed's figures: the
// times left as last given, and the one that runs from the moment they
// came, on a monotonic time the caller passes.
class CGameClock {
public:
    using Time = std::chrono::steady_clock::time_point;

    // Both times now, and the side whose time runs (none: stopped).
    void Set(const CClockTimes& times, std::optional<ESide> running, Time now);
    // Stops the running clock where it stands.
    void Stop(Time now);

    // The side whose time runs, if any.
    std::optional<ESide> Running() const { return running; }
    // A side's time left at now, never below 0.
    int64_t Left(ESide side, Time now) const;
    // Both times left at now.
    CClockTimes TimesAt(Time now) const
    {
        return {Left(ESide::kWhite, now), Left(ESide::kBlack, now)};
    }
    bool IsLow(ESide side, Time now) const { return Left(side, now) < LOW_TIME_MS; }
    std::string Face(ESide side, Time now) const { return ClockFace(Left(side, now)); }
    // How long from now until a face changes; none while no clock runs or
    // the running one has reached 0.
    std::optional<std::chrono::milliseconds> UntilChange(Time now) const;

private:
    CClockTimes times;
    std::optional<ESide> running;
    Time since{};  // when times were given
};

#endif
