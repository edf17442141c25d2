/*
 * Tags the window of the current GL context with X properties, taking display and window from GLX
 * instead of parameters, so each window needs its own call while its context is current.
 */
#include "window_program/window_identity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <vector>

#include "window_program/window_icon.h"

void SetWindowIdentity()
{
    Display* display = glXGetCurrentDisplay();
    Window window = glXGetCurrentDrawable();
    if (!display || !window)
        return;  // no current window: nothing to mark
    XClassHint hint;
    // XSetClassHint only reads the strings.
    hint.res_name = const_cast<char*>(WINDOW_INSTANCE);
    hint.res_class = const_cast<char*>(WINDOW_CLASS);
    XSetClassHint(display, window, &hint);
    // A CARDINAL property is passed as longs, whatever their size.
    long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    // Static, so the PNGs are decoded once, on the first call that gets here, and later windows
    // reuse the result.
    static const std::vector<long> icon = WindowIconProperty();
    if (!icon.empty())
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                        (int)icon.size());
    // Xlib buffers requests; this sends them now, not at some later Xlib call.
    XFlush(display);
}
