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
// must be redrawn.
bool ApplyMessage(const CNetMessage& message, CBoard& board);

// Hands received messages from the receiving thread to the thread that owns
// the board. The receiving thread never touches the board itself.
class CMessageQueue {
public:
    void Push(const CNetMessage& message);
    // Records that receiving failed; the text is the exception's message.
    void PushFailure(const std::string& text);
    // Moves every queued message into out (appending). Returns true and sets
    // failureText when a failure was recorded.
    bool TakeAll(std::deque<CNetMessage>& out, std::string& failureText);

private:
    std::mutex lock;
    std::deque<CNetMessage> messages;
    bool failed = false;
    std::string failure;
};

// The queue the receiving thread fills; made at start-up, never deleted.
extern CMessageQueue* receivedMessages;

// Start function of the receiving thread: reads messages from netStream into
// one message object and pushes each to receivedMessages until stop is set or
// the connection fails (then the failure is pushed and the thread ends).
void* ReceiverThread(void* unused);

#endif
