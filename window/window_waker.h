#ifndef WINDOW_WINDOW_WAKER_H
#define WINDOW_WINDOW_WAKER_H

struct _XDisplay;

// Wakes the GLUT loop from another thread. GLUT sleeps until an event comes
// on its X connection, and a redraw requested from another thread does not
// wake it; so this sends the GLUT window synthetic events over an X
// connection of its own: an Expose, on which GLUT redisplays the window
// (which runs the window manager's beforeDisplay hook), and an EnterNotify,
// on which GLUT calls the current window's entry callback. GLUT draws no
// window that is unmapped or fully covered, so only the entry callback
// reaches the program in those states; it comes in every state.
class CWindowWaker {
public:
    // Connects to the display of the current GLUT window. Call on the GLUT
    // thread once the window exists, before the waking thread starts; IsOpen
    // tells whether it worked. Protocol errors on the waker's connection (an
    // event for a window that has gone with GLUT's connection) are ignored;
    // the first waker of the process installs the error handler that does
    // so, passing every other connection's errors on.
    CWindowWaker();
    ~CWindowWaker();
    CWindowWaker(const CWindowWaker&) = delete;
    CWindowWaker& operator=(const CWindowWaker&) = delete;

    bool IsOpen() const;
    // Sends the event and flushes it, allocating no memory; only when open.
    // The connection
    // belongs to the calling thread: one thread at a time may call this.
    void Wake();

private:
    _XDisplay* display;    // the waker's own connection, or null
    unsigned long window;  // the GLUT window's X id
};

#endif
