#ifndef WINDOW_WINDOW_MANAGER_H
#define WINDOW_WINDOW_MANAGER_H

#include <string>

#include "window/window.h"

// Owns the one GLUT window and forwards every GLUT event to the current
// CWindow through the static trampolines below.
class CWindowManager {
public:
    // Creates the 500 by 500 GLUT window centred on the screen. glutInit and
    // glutInitDisplayMode must have been called.
    explicit CWindowManager(const std::string& windowTitle);

    // Registers the trampolines of the kinds whose bits are set; never
    // unregisters anything.
    void RegisterCallbacks(unsigned int mask);
    void SetCurrentWindow(CWindow* window);

    static void DispatchDisplay();
    static void DispatchReshape(int w, int h);
    static void DispatchKeyboard(unsigned char key, int x, int y);
    static void DispatchMouse(int button, int state, int x, int y);
    static void DispatchMotion(int x, int y);
    static void DispatchPassiveMotion(int x, int y);
    static void DispatchEntry(int state);
    static void DispatchVisibility(int state);
    static void DispatchIdle();
    static void DispatchMenuState(int status);
    static void DispatchSpecial(int key, int x, int y);
    static void DispatchSpaceballMotion(int x, int y, int z);
    static void DispatchSpaceballRotate(int x, int y, int z);
    static void DispatchSpaceballButton(int button, int state);
    static void DispatchButtonBox(int button, int state);
    static void DispatchDials(int dial, int value);
    static void DispatchTabletMotion(int x, int y);
    static void DispatchTabletButton(int button, int state, int x, int y);
    static void DispatchMenuStatus(int status, int x, int y);
    static void DispatchOverlayDisplay();
    static void DispatchWindowStatus(int state);
    static void DispatchKeyboardUp(unsigned char key, int x, int y);
    static void DispatchSpecialUp(int key, int x, int y);

    CWindow* current;  // not owned
    int width;         // live size of the GLUT window
    int height;
    // Called by DispatchDisplay before the current window draws, or null:
    // lets the program bring what is drawn up to date, whichever window is
    // current.
    void (*beforeDisplay)();
};

// Side in pixels of the square GLUT window.
const int WINDOW_SIDE = 500;
// Window origin along one screen axis that centres the window on a screen
// of screenSize pixels: (screenSize - 500) >> 1, negative on a small screen.
int CenteredWindowOrigin(int screenSize);

// The one window manager, set once at start-up.
extern CWindowManager* windowManager;

#endif
