/*
 * Draws nothing but a cleared background, yet keeps the game up to date while it is current, since
 * its entry handler applies received messages. Control arrives from the window manager through the
 * handler slots.
 */
#include "window_program/start_up_win.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdlib>

#include "window/window_manager.h"
#include "window_program/main_win.h"
#include "window_program/message_pump.h"

CStartUpWin* startUpWin = nullptr;

CStartUpWin::CStartUpWin(const std::string& windowTitle, int windowWidth, int windowHeight)
    : CWindow(windowTitle, windowWidth, windowHeight)
{
    // The casts turn these members into CWindow member pointers, which is valid because the
    // manager calls them on this same object.
    handlers.display = static_cast<HandlerVoid>(&CStartUpWin::Display);
    handlers.reshape = static_cast<HandlerInt2>(&CStartUpWin::Reshape);
    handlers.keyboard = static_cast<HandlerKey>(&CStartUpWin::Keyboard);
    handlers.entry = static_cast<HandlerInt>(&CStartUpWin::Entry);
    callbackMask |= CB_DISPLAY | CB_RESHAPE | CB_KEYBOARD | CB_ENTRY;
}

// The main window shares this GL context and sets its own clear colour, so each switch must set it
// again.
void CStartUpWin::Init() { glClearColor(0.0f, 0.0f, 0.3f, 0.0f); }

void CStartUpWin::Display()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void CStartUpWin::Reshape(int newWidth, int newHeight)
{
    glViewport(0, 0, newWidth, newHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 8, 0, 8);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CStartUpWin::Keyboard(unsigned char key, int, int)
{
    if (key == ' ')
        exit(0);
    if (key == 'W')
        windowManager->SetCurrentWindow(mainWin);
}

// Real crossings and the receiving side's wake-ups alike: what was received
// is applied whether or not the window is drawn.
void CStartUpWin::Entry(int) { PumpAndRequestRedraw(); }
