#ifndef WINDOW_DISPLAY_LOSS_H
#define WINDOW_DISPLAY_LOSS_H

// Ends the process once, with status 1, when any of its X connections
// breaks (the display has gone away), whichever thread meets it first: GLUT's
// own connection on the GLUT thread or the waker's on the receiving thread.
// Xlib's default would end the process from that thread with exit, whose
// handlers (the GL driver's and GLUT's teardown) then meet the dead display
// again. Here the first thread to meet it writes one line to standard error
// ("Connection to the X display NAME lost.") and ends the process at once,
// running no exit handler; any other thread
// meeting it meanwhile waits for the end.
//
// Also ignores SIGPIPE, so that a write to a display that has gone away
// fails and is reported so, instead of killing the process with a signal.
// Call before any thread is started.
void EndProcessOnDisplayLoss();

#endif
