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
// The queue has a fixed size and allocates nothing once made: a message
// keeps only the payload bytes its type uses, at most CAPACITY messages are
// held, and a failure is kept in storage of its own. So a peer's traffic
// cannot grow the process, and handing over a failure needs no memory even
// when memory has run out.
class CMessageQueue {
public:
    // Most messages held at once.
    static constexpr size_t CAPACITY = 1024;
    // Longest failure text kept; a longer one is cut.
    static constexpr size_t MAX_FAILURE_TEXT = 255;

    // Asks the taker to call TakeAll soon; context is what SetWakeHook was
    // given.
    using WakeHook = void (*)(void* context);

    CMessageQueue();
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    // Installs hook: after a Push or a failure, the pushing thread calls it
    // (outside the lock) when it is the first thing queued since the last
    // TakeAll, so one call covers everything until the taker takes it. The
    // hook must not allocate memory, since a failure to hand over may be
    // that memory has run out. Install it before the pushing thread starts.
    void SetWakeHook(WakeHook hook, void* context);

    // Queues the message's type and the first UsedPayloadLength(type) bytes
    // of its payload (fewer when it has fewer). While CAPACITY messages are
    // queued it waits until TakeAll has made room: the receiving thread then
    // reads nothing more, and TCP flow control holds the peer back.
    void Push(const CNetMessage& message);
    // Records that receiving failed; the text is the exception's message.
    // The receiving thread pushes nothing after it.
    void PushFailure(const std::string& text);
    // Records that the receiving thread ran out of memory; as PushFailure.
    void PushOutOfMemory();
    // Moves every queued message into out (appending), in arrival order.
    // Returns true and sets failureText when a failure was recorded; the
    // failure stays recorded, so every later call reports it again. Apply
    // the messages taken before acting on the failure: they arrived first.
    // For running out of memory failureText is set empty: ask RanOutOfMemory.
    bool TakeAll(std::deque<CNetMessage>& out, std::string& failureText);
    // True when the recorded failure is that memory ran out.
    bool RanOutOfMemory();
    // Number of messages queued now.
    size_t Queued();

private:
    // A queued message: what ApplyMessage reads of it, no more.
    struct Entry {
        uint32_t type;    // host byte order
        uint32_t length;  // bytes kept in payload, at most 4
        unsigned char payload[4];
    };
    enum class Failure { None, Network, OutOfMemory };

    std::mutex lock;
    std::condition_variable room;  // signalled when TakeAll empties the queue
    Entry entries[CAPACITY];       // in arrival order; TakeAll takes them all
    size_t count = 0;
    Failure failure = Failure::None;
    char failureText[MAX_FAILURE_TEXT + 1] = {};
    WakeHook wakeHook = nullptr;
    void* wakeContext = nullptr;
    bool wakeAsked = false;  // the hook was called since the last TakeAll

    // A call of the hook to make once the lock is released, or none.
    struct WakeCall {
        WakeHook hook;
        void* context;
        void Make() const
        {
            if (hook != nullptr)
                hook(context);
        }
    };
    // Under the lock, after something was queued.
    WakeCall AskWake();
    // Records the receiving thread's end, with size bytes of text.
    void Fail(Failure kind, const char* text, size_t size);
};

// The queue the receiving thread fills. Created with new when the program is
// loaded (so it exists before any thread starts) and never deleted.
extern CMessageQueue* receivedMessages;

// Start function of the receiving thread: reads messages from netStream into
// one message object and pushes each move and promotion message to
// receivedMessages (other types are read completely and dropped) until stop
// is set or receiving fails; then the failure is pushed (the exception's
// text, or running out of memory) and the thread ends. It touches neither
// the board nor GLUT and never ends the process: a memory failure on this
// thread is handed over like any other.
void* ReceiverThread(void* unused);

#endif
