#include "window_program/main_win.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdlib>
#include <memory>

#include "chess/fatal_error.h"
#include "net/net_exception.h"
#include "window/matrix_scope.h"
#include "window/win_stream.h"
#include "window/window_manager.h"
#include "window_program/message_pump.h"
#include "window_program/network_failure.h"
#include "window_program/start_up_win.h"

CMainWin* mainWin = nullptr;
std::string role;

CMainWin::CMainWin(const std::string& windowTitle, int windowWidth, int windowHeight)
    : CWindow(windowTitle, windowWidth, windowHeight),
      boardSection(nullptr),
      pieceImageFile("images/chess1.png"),
      boardImageFile("images/board1.png")
{
    handlers.display = static_cast<HandlerVoid>(&CMainWin::Display);
    handlers.reshape = static_cast<HandlerInt2>(&CMainWin::Reshape);
    handlers.keyboard = static_cast<HandlerKey>(&CMainWin::Keyboard);
    handlers.mouse = static_cast<HandlerInt4>(&CMainWin::Mouse);
    handlers.motion = static_cast<HandlerInt2>(&CMainWin::Motion);
    handlers.entry = static_cast<HandlerInt>(&CMainWin::Entry);
    callbackMask |= CB_DISPLAY | CB_RESHAPE | CB_KEYBOARD | CB_MOUSE | CB_MOTION | CB_ENTRY;

    // Held by the smart pointer until its textures are loaded, so that a
    // failed load frees it on the way out.
    std::unique_ptr<CSectionBoard> section(
        NewOrThrow<CSectionBoard>(this, boardImageFile, pieceImageFile, CBoard()));
    section->LoadTextures();
    boardSection = section.release();
}

CMainWin::~CMainWin() { delete boardSection; }

// Runs each time the window becomes current. No reshape event follows a
// switch between windows, so the live window size is laid out here.
void CMainWin::Init()
{
    glClearColor(0.0f, 0.3f, 0.0f, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    Reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

CBoard* CMainWin::GetBoard() { return &boardSection->board; }

void CMainWin::Display()
{
    glClear(GL_COLOR_BUFFER_BIT);
    {
        CMatrixScope matrices;
        glOrtho(0, winStream.width, 0, winStream.height, -2, 2);
        winStream.Apply();
        winStream.SetColour(1.0f, 1.0f, 0.0f, 1.0f);
        winStream.SetPosition(100, 100);
        winStream << role;
        winStream.Draw();
    }
    boardSection->Display();
    glutSwapBuffers();
}

void CMainWin::Reshape(int newWidth, int newHeight)
{
    glViewport(0, 0, newWidth, newHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-1, 9, 9, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    winStream.width = glutGet(GLUT_WINDOW_WIDTH);
    winStream.height = glutGet(GLUT_WINDOW_HEIGHT);
    boardSection->width = newWidth >> 1;
    boardSection->height = newHeight >> 1;
}

void CMainWin::Keyboard(unsigned char key, int, int)
{
    if (key == ' ')
        exit(0);
    if (key == 'W') {
        // The welcome window takes the mouse from here on: a piece held now
        // could never be dropped on the board.
        boardSection->CancelDrag();
        windowManager->SetCurrentWindow(startUpWin);
    }
}

// A failed send must not unwind through the GLUT library's C frames: it is
// reported here as start-up reports every network failure.
void CMainWin::Mouse(int button, int state, int px, int py)
{
    try {
        boardSection->Mouse(button, state, px - boardSection->x, py - boardSection->y);
    } catch (const CNetworkException& error) {
        ExitOnNetworkFailure(error.message);
    }
}

void CMainWin::Motion(int px, int py)
{
    boardSection->Motion(px - boardSection->x, py - boardSection->y);
}

// Real crossings and the receiving side's wake-ups alike: what was received
// is applied whether or not the window is drawn.
void CMainWin::Entry(int) { PumpAndRequestRedraw(); }
