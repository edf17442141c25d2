#include "window/window_waker.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cassert>
#include <cstring>

namespace {

// The waker's connection, whose protocol errors are its own affair.
Display* wakerDisplay = nullptr;
XErrorHandler otherErrors = nullptr;

// An event sent to a window that no longer exists (GLUT's connection has
// ended, and the GLUT thread reports that) is refused with an error on the
// waker's connection: it is of no consequence, and must not end the process
// from the waking thread as Xlib's default handler would. Errors of every
// other connection go to the handler that was in place.
int IgnoreWakerErrors(Display* on, XErrorEvent* error)
{
    if (on == wakerDisplay)
        return 0;
    return otherErrors != nullptr ? otherErrors(on, error) : 0;
}

}  // namespace

CWindowWaker::CWindowWaker() : display(nullptr), window(glXGetCurrentDrawable())
{
    // The same display as GLUT's, whichever way GLUT was told its name.
    Display* glutDisplay = glXGetCurrentDisplay();
    if (glutDisplay != nullptr && window != 0)
        display = XOpenDisplay(DisplayString(glutDisplay));
    if (display != nullptr && wakerDisplay == nullptr) {
        wakerDisplay = display;
        otherErrors = XSetErrorHandler(IgnoreWakerErrors);
    }
}

CWindowWaker::~CWindowWaker()
{
    if (display == nullptr)
        return;
    if (display == wakerDisplay) {
        XSetErrorHandler(otherErrors);
        wakerDisplay = nullptr;
    }
    XCloseDisplay(display);
}

bool CWindowWaker::IsOpen() const { return display != nullptr; }

// Two events: GLUT redisplays a drawn window on the Expose, and calls the
// entry callback on the crossing event in every state of the window, also
// when it is fully covered or unmapped and so not drawn.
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
    std::memset(&event, 0, sizeof event);
    event.xcrossing.type = EnterNotify;
    event.xcrossing.display = display;
    event.xcrossing.window = window;
    event.xcrossing.mode = NotifyNormal;
    event.xcrossing.detail = NotifyAncestor;
    event.xcrossing.same_screen = True;
    XSendEvent(display, window, False, EnterWindowMask, &event);
    XFlush(display);
}
