/*
 * Writes milliseconds left as text, for the record and for a clock's face. Both functions raise a
 * negative time to zero, then divide whole numbers.
 */
#include "game/clock_text.h"

#include <cinttypes>
#include <cstdio>

std::string ClockComment(int64_t leftMs)
{
    const int64_t seconds = leftMs > 0 ? leftMs / 1000 : 0;
    char text[48];
    // "%%" prints one percent sign; 5403999 ms gives 5403 s, hence "[%clk 1:30:03]".
    std::snprintf(text, sizeof text, "[%%clk %" PRId64 ":%02d:%02d]", seconds / 3600,
                  int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

std::string ClockFace(int64_t leftMs)
{
    const int64_t ms = leftMs > 0 ? leftMs : 0;
    const int64_t seconds = ms / 1000;
    char text[48];
    // 9999 ms shows "0:09.9" and 10000 ms "0:10".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d", seconds / 3600,
                      int(seconds / 60 % 60), int(seconds % 60));
    else if (ms >= TENTHS_BELOW_MS)
        std::snprintf(text, sizeof text, "%d:%02d", int(seconds / 60), int(seconds % 60));
    else
        std::snprintf(text, sizeof text, "0:%02d.%d", int(seconds), int(ms / 100 % 10));
    return text;
}
