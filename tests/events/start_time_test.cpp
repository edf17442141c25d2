// The game event's start: local time with the offset from UTC, as ISO 8601
// writes it, whatever the zone (ahead of UTC, behind it, by hours and
// minutes).
#include "events/start_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets the process's time zone for the test's span.
class CZone {
public:
    explicit CZone(const char* zone)
    {
        const char* before = std::getenv("TZ");
        had = before != nullptr;
        if (had)
            previous = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CZone()
    {
        if (had)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CZone(const CZone&) = delete;
    CZone& operator=(const CZone&) = delete;

private:
    bool had = false;
    std::string previous;
};

TEST(StartTime, IsLocalTimeWithItsOffsetFromUtc)
{
    // 2027-01-01 13:22:05 UTC.
    const std::time_t when = 1798809725;
    const struct {
        const char* zone;  // POSIX: hours to add to local time to get UTC
        const char* text;
    } cases[] = {
        {"UTC0", "2027-01-01T13:22:05+00:00"},     {"CET-1", "2027-01-01T14:22:05+01:00"},
        {"IST-5:30", "2027-01-01T18:52:05+05:30"}, {"NST3:30", "2027-01-01T09:52:05-03:30"},
        {"XXX11", "2027-01-01T02:22:05-11:00"},    {"YYY-14", "2027-01-02T03:22:05+14:00"},
    };
    for (const auto& c : cases) {
        const CZone zone(c.zone);
        EXPECT_EQ(c.text, StartTimeText(when)) << c.zone;
    }
}

}  // namespace
