#ifndef TESTS_WINDOW_PROGRAM_MAIN_WIN_FIXTURE_H
#define TESTS_WINDOW_PROGRAM_MAIN_WIN_FIXTURE_H

// Tests of the main window in the GLUT window the test program opened: the
// window is 500 by 500 pixels and the main window is current and laid out.

#include <GL/freeglut.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/section_fixture.h"
#include "window/window_manager.h"
#include "window_program/main_win.h"

// Resizes the GLUT window and waits until GLUT has reported the new size.
inline bool ResizeWindow(int width, int height)
{
    glutReshapeWindow(width, height);
    for (int i = 0; i < 200; ++i) {
        glutMainLoopEvent();
        if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height
            && windowManager->width == width && windowManager->height == height)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Window pixel near the middle of square (column, row) of the main window's
// board: a 250-pixel section 20 pixels from the top-left corner.
inline int SquareWindowX(int column) { return 20 + SquarePixelX(250, column); }
inline int SquareWindowY(int row) { return 20 + SquarePixelY(250, row); }

class MainWinFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(windowManager->current, mainWin);
        ASSERT_TRUE(ResizeWindow(500, 500));
        mainWin->Init();  // lays out at the live size, as on becoming current
    }
    void TearDown() override
    {
        if (windowManager->current != mainWin)
            windowManager->SetCurrentWindow(mainWin);
    }
};

#endif
