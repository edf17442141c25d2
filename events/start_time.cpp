/*
 * Formats a moment as local time with its UTC offset.
 */
#include "events/start_time.h"

#include <cstdio>
#include <cstdlib>

std::string StartTimeText(std::time_t when)
{
    std::tm local = {};
    localtime_r(&when, &local);
    char text[64];
    const long offset = local.tm_gmtoff;  // seconds east of UTC
    // The sign is written separately, so the offset is made positive first: -12600 seconds gives
    // 210 minutes, "-03:30".
    const long minutes = std::labs(offset) / 60;
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}
