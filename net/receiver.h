#ifndef NET_RECEIVER_H
#define NET_RECEIVER_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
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

// Payload bytes that ApplyMessage reads for a message of type: 2 for a
// move, 4 for a promotion, none for any other type.
uint32_t UsedPayloadLength(uint32_t type);

// Hands received messages from the receiving thread to the thread that owns
// the board. The receiving thread never touches the board itself.
//
// The queue has a fixed size and allocates nothing for a message: a message
// keeps only the payload bytes its type uses and at most CAPACITY messages
// are held, so a peer's traffic cannot grow the process.
class CMessageQueue {
public:
    // Most messages held at once.
    static constexpr size_t CAPACITY = 1024;

    CMessageQueue();
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    // Queues the message's type and the first UsedPayloadLength(type) bytes
    // of its payload (fewer when it has fewer). While CAPACITY messages are
    // queued it waits until TakeAll has made room: the receiving thread then
    // reads nothing more, and TCP flow control holds the peer back.
    void Push(const CNetMessage& message);
    // Records that receiving failed; the text is the exception's message.
    // The receiving thread pushes nothing after it.
    void PushFailure(const std::string& text);
    // Moves every queued message into out (appending), in arrival order.
    // Returns true and sets failureText when a failure was recorded; the
    // failure stays recorded, so every later call reports it again. Apply
    // the messages taken before acting on the failure: they arrived first.
    bool TakeAll(std::deque<CNetMessage>& out, std::string& failureText);
    // Number of messages queued now.
    size_t Queued();

private:
    // A queued message: what ApplyMessage reads of it, no more.
    struct Entry {
        uint32_t type;    // host byte order
        uint32_t length;  // bytes kept in payload, at most 4
        unsigned char payload[4];
    };

    std::mutex lock;
    std::condition_variable room;  // signalled when TakeAll empties the ring
    Entry ring[CAPACITY];
    size_t first = 0;  // index of the oldest entry
    size_t count = 0;
    bool failed = false;
    std::string failure;
};

// The queue the receiving thread fills. Created with new when the program is
// loaded (so it exists before any thread starts) and never deleted.
extern CMessageQueue* receivedMessages;

// Start function of the receiving thread: reads messages from netStream into
// one message object and pushes each move and promotion message to
// receivedMessages (other types are read completely and dropped) until stop
// is set or the connection fails; then the failure text is pushed and the
// thread ends. It touches neither the board nor GLUT and never exits.
void* ReceiverThread(void* unused);

#endif
