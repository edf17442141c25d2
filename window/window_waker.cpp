#include "window/window_waker.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cassert>
#include <cstring>

CWindowWaker::CWindowWaker() : display(nullptr), window(glXGetCurrentDrawable())
{
    // The same display as GLUT's, whichever way GLUT was told its name.
    Display* glutDisplay = glXGetCurrentDisplay();
    if (glutDisplay != nullptr && window != 0)
        display = XOpenDisplay(DisplayString(glutDisplay));
}

CWindowWaker::~CWindowWaker()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

bool CWindowWaker::IsOpen() const { return display != nullptr; }

void CWindowWaker::Wake()
{
    assert(display != nullptr);
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xexpose.type = Expose;
    event.xexpose.display = display;
    event.xexpose.window = window;
    event.xexpose.count = 0;  // the last of its series: GLUT redisplays on it
    XSendEvent(display, window, False, ExposureMask, &event);
    XFlush(display);
}
