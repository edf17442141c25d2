// One GLUT window for the whole test program, with the game's two window
// objects in it, as start-up makes them.
#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include "programs/gl_driver.h"
#include "programs/main_win.h"
#include "programs/start_up_win.h"
#include "window/window_manager.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))  // test discovery needs no display
        return RUN_ALL_TESTS();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    windowManager = new CWindowManager("programs tests");
    role = "SERVEUR";
    mainWin = new CMainWin("Main Window", -1, -1);
    startUpWin = new CStartUpWin("Welcome To Velmora", -1, -1);
    windowManager->SetCurrentWindow(mainWin);
    KeepGlDriversLoaded();
    for (int i = 0; i < 20; ++i)
        glutMainLoopEvent();
    return RUN_ALL_TESTS();
}
