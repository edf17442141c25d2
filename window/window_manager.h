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

    // The 23 trampolines, DispatchDisplay ... DispatchSpecialUp: GLUT's
    // callbacks, each with the signature of its kind, which hand the event to
    // the current window's slot of that kind.
#define DECLARE_TRAMPOLINE(k, bit, registration, trampoline, byDefault, slot, Handler, params, \
                           args)                                                               \
    static void trampoline params;
    GLUT_CALLBACK_TABLE(DECLARE_TRAMPOLINE)
#undef DECLARE_TRAMPOLINE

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
