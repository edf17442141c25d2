/*
 * Opens the GLUT window of a test process and runs its event loop by hand, so that a test keeps
 * control between rounds. SetUp goes first: through OpenTestWindow it creates the global
 * windowManager. It then reads the title and makes the shared plain window current, in that order,
 * before it lets pending events arrive.
 */
#include "tests/support/glut_test_env.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "sanitizer/gl_driver.h"
#include "window/window_manager.h"

const char* const TEST_MANAGER_TITLE = "Test Manager Window";

void OpenTestWindow(int& argc, char** argv, const std::string& title)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
    windowManager = new CWindowManager(title);
    KeepGlDriversLoaded();
}

std::string FetchWindowTitle()
{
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

void PumpEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        glutMainLoopEvent();
}

// glutMainLoopEvent does not wait for events: the short sleep keeps the loop
// from spinning while the X server (or input from another connection) is on
// its way.
bool PumpUntil(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again after the loop, so done must go on holding once it has held.
    return done();
}

CPlainWindow::CPlainWindow(const std::string& windowTitle) : CWindow(windowTitle)
{
    handlers.display = static_cast<HandlerVoid>(&CPlainWindow::Display);
    callbackMask |= CB_DISPLAY;
}

std::string CGlutEnvironment::initialTitle;
CPlainWindow CGlutEnvironment::plain;

void CGlutEnvironment::SetUp()
{
    // A failed ASSERT returns from SetUp, before glutInit could end the process for want of a
    // display.
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "these tests need an X display";
    int argc = 1;
    char arg0[] = "gl_test";
    char* argv[] = {arg0, nullptr};
    OpenTestWindow(argc, argv, TEST_MANAGER_TITLE);
    initialTitle = FetchWindowTitle();
    windowManager->SetCurrentWindow(&plain);
    PumpEvents();
}
