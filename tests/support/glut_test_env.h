#ifndef TESTS_SUPPORT_GLUT_TEST_ENV_H
#define TESTS_SUPPORT_GLUT_TEST_ENV_H

// One GLUT window per test process, made by the real CWindowManager on the
// X display named by $DISPLAY, plus helpers to read its state back.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "window/window.h"

extern const char* const TEST_MANAGER_TITLE;

// glutInit with argc and argv, a double-buffered RGBA display mode, and the
// one CWindowManager, titled title, which creates the GLUT window; then keeps
// the GL driver mapped for the leak check.
void OpenTestWindow(int& argc, char** argv, const std::string& title);

// The title the X server holds for the GLUT window.
std::string FetchWindowTitle();

// Runs GLUT's event loop once, a few times, so that pending events arrive.
void PumpEvents(int rounds = 5);

// Runs GLUT's event loop until done() holds or a few seconds have passed (a
// loaded X server may deliver the window's first expose late, and GLUT
// draws nothing before it). Returns done().
bool PumpUntil(const std::function<bool()>& done);

// A window that draws nothing and handles display only: keeps a display
// callback registered for tests that need no window of their own.
class CPlainWindow : public CWindow {
public:
    explicit CPlainWindow(const std::string& windowTitle = "Plain");
    void Init() override {}
    void Display() { ++displayCount; }
    int displayCount = 0;
};

// Opens the test window, titled TEST_MANAGER_TITLE, and makes plain its
// current window.
class CGlutEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    static std::string initialTitle;  // the X title before the first switch
    static CPlainWindow plain;
};

#endif
