#ifndef NET_RECEIVER_H
#define NET_RECEIVER_H

#include <deque>
#include <mutex>
#include <string>

#include "chess/board.h"
#include "net/net_message.h"

// Applies one received message to board: a move is carried out unchecked
// and flips turn, a promotion message sets promotion, anything else (and a
// payload too short for its type) is ignored. Returns true when the board
// must be redrawn. Calls no GLUT function: the caller requests the redraw.
bool ApplyMessage(const CNetMessage& message, CBoard& board);

// Hands received messages from the receiving thread to the thread that owns
// the board. The receiving thread never touches the board itself.
class CMessageQueue {
public:
    void Push(const CNetMessage& message);
    // Records that receiving failed; the text is the exception's message.
    // The receiving thread pushes nothing after it.
    void PushFailure(const std::string& text);
    // Moves every queued message into out (appending), in arrival order.
    // Returns true and sets failureText when a failure was recorded; the
    // failure stays recorded, so every later call reports it again. Apply
    // the messages taken before acting on the failure: they arrived first.
    bool TakeAll(std::deque<CNetMessage>& out, std::string& failureText);

private:
    std::mutex lock;
    std::deque<CNetMessage> messages;
    bool failed = false;
    std::string failure;
};

// The queue the receiving thread fills. Created with new when the program is
// loaded (so it exists before any thread starts) and never deleted.
extern CMessageQueue* receivedMessages;

// Start function of the receiving thread: reads messages from netStream into
// one message object and pushes a copy of each move and promotion message to
// receivedMessages (other types are read completely and dropped) until stop
// is set or the connection fails; then the failure text is pushed and the
// thread ends. It touches neither the board nor GLUT and never exits.
void* ReceiverThread(void* unused);

#endif
