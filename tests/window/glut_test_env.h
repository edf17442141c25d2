#ifndef TESTS_WINDOW_GLUT_TEST_ENV_H
#define TESTS_WINDOW_GLUT_TEST_ENV_H

// One GLUT window per test process, made by the real CWindowManager on the
// X display named by $DISPLAY, plus helpers to read its state back.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include "window/gl_driver.h"
#include "window/window.h"
#include "window/window_manager.h"

const char* const TEST_MANAGER_TITLE = "Test Manager Window";

// The title the X server holds for the GLUT window.
inline std::string FetchWindowTitle() {
    Display* display = glXGetCurrentDisplay();
    Window window = (Window)glXGetCurrentDrawable();
    char* name = nullptr;
    std::string title = "<none>";
    if (display != nullptr && XFetchName(display, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// Runs GLUT's event loop once, a few times, so that pending events arrive.
inline void PumpEvents(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) glutMainLoopEvent();
}

// Runs GLUT's event loop until done() holds or a few seconds have passed (a
// loaded X server may deliver the window's first expose late, and GLUT
// draws nothing before it). Returns done().
inline bool PumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) glutMainLoopEvent();
    return done();
}

// A window that draws nothing and handles display only: keeps a display
// callback registered for tests that need no window of their own.
class CPlainWindow : public CWindow {
public:
    explicit CPlainWindow(const std::string& windowTitle = "Plain") : CWindow(windowTitle) {
        handlers.display = static_cast<HandlerVoid>(&CPlainWindow::Display);
        callbackMask |= CB_DISPLAY;
    }
    void Init() override {}
    void Display() { ++displayCount; }
    int displayCount = 0;
};

class CGlutEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "these tests need an X display";
        int argc = 1;
        char arg0[] = "gl_test";
        char* argv[] = {arg0, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
        windowManager = new CWindowManager(TEST_MANAGER_TITLE);
        KeepGlDriversLoaded();
        initialTitle = FetchWindowTitle();
        windowManager->SetCurrentWindow(&plain);
        PumpEvents();
    }
    static std::string initialTitle;
    static CPlainWindow plain;
};

inline std::string CGlutEnvironment::initialTitle;
inline CPlainWindow CGlutEnvironment::plain;

#endif
