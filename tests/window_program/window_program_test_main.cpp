// One GLUT window for the whole test program, with the game's two window
// objects in it, as start-up makes them; without an X display every test is
// skipped.
#include <GL/freeglut.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/glut_test_env.h"
#include "tests/support/test_display.h"
#include "window/window_manager.h"
#include "window_program/main_win.h"
#include "window_program/start_up_win.h"

namespace {

bool shown = false;

void NoteShown(int state)
{
    if (state != GLUT_HIDDEN)
        shown = true;
}

// Runs GLUT's events until the window is on the screen, so that what the
// tests draw lands in pixels they can read back.
void WaitUntilShown()
{
    glutWindowStatusFunc(NoteShown);
    for (int i = 0; i < 1000 && !shown; ++i) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    glutWindowStatusFunc(nullptr);
    for (int i = 0; i < 10; ++i)
        glutMainLoopEvent();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!ClaimTestDisplay())  // listing the tests, or skipping them all
        return RunDrawingTests();
    OpenTestWindow(argc, argv, "programs tests");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    role = "SERVEUR";
    mainWin = new CMainWin("Main Window", -1, -1);
    startUpWin = new CStartUpWin("Welcome To Velmora", -1, -1);
    windowManager->SetCurrentWindow(mainWin);
    WaitUntilShown();
    return RunDrawingTests();
}
