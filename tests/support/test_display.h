#ifndef TESTS_SUPPORT_TEST_DISPLAY_H
#define TESTS_SUPPORT_TEST_DISPLAY_H

// The X display a test program that draws in a GLUT window draws on.
//
// A GLUT window that another window covers is not drawn, so one X server
// holds one test window at a time. A drawing test program takes a display
// that no other test program holds (a lock file per display, held until the
// process ends): one of the pool that scripts/ctest-on-displays.sh starts
// and lists in VELMORA_TEST_DISPLAYS, or else $DISPLAY, waiting its turn
// while every one is held, so tests run by hand on one X server take turns.

#include <string>

#include <gtest/gtest.h>

// The exit status of a drawing test program that had no display, which
// ctest reports as a skipped test (discover_drawing_tests in
// tests/CMakeLists.txt).
const int NO_DISPLAY_STATUS = 77;

// For the main of a drawing test program, after InitGoogleTest. Returns
// true when the program may open its window: DISPLAY then names the display
// this process holds. Returns false when the program only lists its tests,
// or when there is no X display to draw on; then every test is skipped,
// with the reason.
bool ClaimTestDisplay();

// The end of such a main: RUN_ALL_TESTS(), or NO_DISPLAY_STATUS when the
// tests were skipped for want of a display.
int RunDrawingTests();

// Skips every test of the program, saying why.
class CSkipAllEnvironment : public ::testing::Environment {
public:
    explicit CSkipAllEnvironment(const std::string& reason) : why(reason) {}
    void SetUp() override { GTEST_SKIP() << why; }

private:
    std::string why;
};

#endif
