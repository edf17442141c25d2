#ifndef NET_RECEIVER_H
#define NET_RECEIVER_H

#include "net/message_queue.h"

// The queue the receiving thread fills. Created with new when the program is
// loaded (so it exists before any thread starts) and never deleted.
extern CMessageQueue* receivedMessages;

// Start function of the receiving thread: reads messages from netStream into
// one message object and pushes the received form of each move and
// promotion message to receivedMessages (other types are read completely and
// dropped) until stop is set or receiving fails; then the failure is pushed
// (the exception's text, or running out of memory) and the thread ends. It
// touches neither the board nor GLUT and never ends the process: a memory
// failure on this thread is handed over like any other.
void* ReceiverThread(void* unused);

#endif
