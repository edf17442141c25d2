#ifndef TESTS_WINDOW_PROGRAM_FAKE_INPUT_H
#define TESTS_WINDOW_PROGRAM_FAKE_INPUT_H

// Real pointer and keyboard input through the X server's test extension, on
// a connection of its own: GLUT receives it as it would a player's, and its
// callbacks see the modifier keys really held.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

class CFakeInput {
public:
    CFakeInput() : display(XOpenDisplay(nullptr))
    {
        int event, error, major, minor;
        usable = display && XTestQueryExtension(display, &event, &error, &major, &minor);
    }
    ~CFakeInput()
    {
        if (display)
            XCloseDisplay(display);
    }
    CFakeInput(const CFakeInput&) = delete;
    CFakeInput& operator=(const CFakeInput&) = delete;

    bool Usable() const { return usable; }

    // Moves the pointer to (x, y) of a window.
    void MoveTo(Window window, int x, int y)
    {
        int rootX, rootY;
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        XSync(display, False);
    }
    void LeftButton(bool down)
    {
        XTestFakeButtonEvent(display, 1, down, CurrentTime);
        XSync(display, False);
    }
    void Key(KeySym key, bool down)
    {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, CurrentTime);
        XSync(display, False);
    }

private:
    Display* display;
    bool usable;
};

#endif
