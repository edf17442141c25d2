/*
 * Checks the left edges computed for a row of windows, first for game windows alone and then with
 * a panel after them. Each table row gives a screen width and window widths and expects one left
 * edge per window, in the same order. The cases sit on both sides of the widths where the layout
 * changes.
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

// A row that fits is centred: two windows take 500 + 10 + 500 = 1010, so on 1024 they start at 14
// / 2 = 7 and 7 + 510 = 517. Otherwise the last window ends at the screen's edge and the steps are
// equal: 1024 - 500 = 524, in two steps of 262. No left goes below 0.
TEST(WindowPlacement, SideBySideLefts)
{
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

// The panel (340 wide) after the boards: in the row when it all fits;
// else the boards spread left of it while each one's board (its left 320
// pixels) shows; else as without it, the panel at the right edge.
TEST(WindowPlacement, RowLeftsWithThePanel)
{
    // On 1000 the panel starts at 660 and the boards step by 660 / 2 = 330, which is 320 plus the
    // gap of 10. On 980 the step would be only 320, so the boards spread over the whole screen, 0
    // and 480, and the panel at 640 overlaps them.
    const struct {
        const char* what;
        int screenWidth;
        std::vector<int> boards;
        // With 0 there is no panel, and the result has no entry for one.
        int panel;
        std::vector<int> lefts;
    } cases[] = {
        {"two boards and the panel on 1366", 1366, {500, 500}, 340, {3, 513, 1023}},
        {"two boards and the panel on 1920", 1920, {500, 500}, 340, {280, 790, 1300}},
        {"exactly fitting", 1360, {500, 500}, 340, {0, 510, 1020}},
        {"two boards and the panel on 1024: spread left of the panel",
         1024,
         {500, 500},
         340,
         {0, 342, 684}},
        {"two boards and the panel on 1280", 1280, {500, 500}, 340, {0, 470, 940}},
        {"two boards on 1000: each board just shows", 1000, {500, 500}, 340, {0, 330, 660}},
        {"two boards on 980: no room to show both, as without the panel",
         980,
         {500, 500},
         340,
         {0, 480, 640}},
        {"one board and the panel on 1024", 1024, {500}, 340, {87, 597}},
        {"one board and the panel on 800", 800, {500}, 340, {0, 460}},
        {"three boards and the panel on 1920", 1920, {500, 500, 500}, 340, {25, 535, 1045, 1555}},
        {"three boards and the panel on 1366", 1366, {500, 500, 500}, 340, {0, 342, 684, 1026}},
        {"three boards and the panel on 1024", 1024, {500, 500, 500}, 340, {0, 262, 524, 684}},
        {"no panel", 1366, {500, 500}, 0, {178, 688}},
        {"a panel wider than the screen", 300, {}, 340, {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowLefts(c.screenWidth, c.boards, c.panel, 10, 320), c.lefts) << c.what;
}

}  // namespace
