#ifndef PROGRAMS_MESSAGE_PUMP_H
#define PROGRAMS_MESSAGE_PUMP_H

#include <pthread.h>

#include <string>

#include "chess/board.h"
#include "net/receiver.h"

// Interval of the GLUT timer that applies received messages, in ms.
const unsigned int PUMP_INTERVAL_MS = 15;

// Takes everything queued and applies each message to board in order.
// redraw tells whether any asked for a redraw. Returns true, with
// failureText set, when the receiving thread recorded a failure.
bool ApplyQueuedMessages(CMessageQueue& queue, CBoard& board, bool& redraw,
                         std::string& failureText);

// Arms the GLUT timer that applies receivedMessages to the main window's
// board on the GLUT thread and ends the program with status 1 when
// receiving failed, after joining receiver, which ends once it has recorded
// the failure: the failure text goes to standard output, or "Not sufficient
// memory." to standard error when the receiving thread ran out of memory.
// The timer re-arms itself.
void StartMessagePump(pthread_t receiver);

#endif
