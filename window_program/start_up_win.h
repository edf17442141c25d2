#ifndef WINDOW_PROGRAM_START_UP_WIN_H
#define WINDOW_PROGRAM_START_UP_WIN_H

#include <string>

#include "window/window.h"

// The welcome window: a dark blue screen. Space ends the program, "W"
// switches back to the main window.
class CStartUpWin : public CWindow {
public:
    CStartUpWin(const std::string& windowTitle, int windowWidth, int windowHeight);
    void Init() override;

    void Display();
    void Reshape(int newWidth, int newHeight);
    void Keyboard(unsigned char key, int px, int py);
    // Applies what was received (PumpAndRequestRedraw).
    void Entry(int state);
};

// The welcome window, set once at start-up.
extern CStartUpWin* startUpWin;

#endif
