/*
 * Runs a table of screen and window widths through SideBySideLefts with a gap of 10 and compares
 * the left edges returned.
 */
#include "programs/launcher/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CRowCase {
    const char* what;
    int screenWidth;
    std::vector<int> widths;
    std::vector<int> lefts;
};

TEST(WindowPlacement, SideBySideLefts)
{
    // Two windows of 500 and the gap take 1010, so 1024 leaves 14 to halve: lefts 7 and 517. Three
    // need 1520, so the last starts at 1024 - 500 = 524 and they overlap.
    const CRowCase cases[] = {
        {"two game windows on a 1024 screen, centred as a pair", 1024, {500, 500}, {7, 517}},
        {"two on a wide screen", 1920, {500, 500}, {455, 965}},
        {"exactly fitting", 1010, {500, 500}, {0, 510}},
        {"three do not fit in 1024: spread edge to edge", 1024, {500, 500, 500}, {0, 262, 524}},
        {"three on a wide screen", 1920, {500, 500, 500}, {200, 710, 1220}},
        {"one alone is centred", 1024, {500}, {262}},
        {"a screen narrower than one window", 400, {500, 500}, {0, 0}},
        {"none", 1024, {}, {}},
    };
    for (const CRowCase& c : cases)
        EXPECT_EQ(SideBySideLefts(c.screenWidth, c.widths, 10), c.lefts) << c.what;
}

}  // namespace
