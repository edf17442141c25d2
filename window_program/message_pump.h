#ifndef WINDOW_PROGRAM_MESSAGE_PUMP_H
#define WINDOW_PROGRAM_MESSAGE_PUMP_H

#include <pthread.h>

#include "chess/board.h"
#include "net/message_queue.h"

// Interval of the GLUT timer that applies received messages in case no
// wake-up came, in ms: for a window that is not mapped, which GLUT does not
// redisplay.
const unsigned int FALLBACK_PUMP_INTERVAL_MS = 2000;
// The same when the GLUT thread cannot be woken at all.
const unsigned int POLLING_PUMP_INTERVAL_MS = 15;

// Applies each message taken to board in order. Returns whether any asked
// for a redraw: a move was carried out.
bool ApplyTakenMessages(const CTakenMessages& taken, CBoard& board);

// Takes everything receivedMessages holds and applies it to the main
// window's board; a move carried out ends a drag in progress as a release
// outside the board does. When receiving has failed it ends the program:
// see StartReceiving. Returns whether the board must be redrawn. Runs on
// the GLUT thread and allocates nothing.
bool PumpReceived();

// PumpReceived, and a redraw requested when it asks for one: what a
// wake-up of the GLUT loop runs, through the windows' entry callbacks,
// whatever the window's state (see CWindowWaker).
void PumpAndRequestRedraw();

// Starts the receiving thread and hands what it receives in receivedMessages
// to the GLUT thread: the receiving thread wakes the GLUT loop (see
// CWindowWaker) whenever it has queued something, and the queue is applied
// to the main window's board before every display, whichever window is
// current, and by a slow fallback timer. When receiving failed, the program
// ends there with status 1, after joining the receiving thread, which ends
// once it has recorded the failure: the failure text goes to standard
// output, or the memory-failure text to standard error when the receiving
// thread ran out of memory. Call on the GLUT thread once the windows exist,
// before the GLUT main loop; returns the receiving thread.
pthread_t StartReceiving();

#endif
