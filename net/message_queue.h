#ifndef NET_MESSAGE_QUEUE_H
#define NET_MESSAGE_QUEUE_H

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

#include "net/received_message.h"

// Most messages the queue holds at once.
constexpr size_t MESSAGE_QUEUE_CAPACITY = 1024;
// Longest failure text kept; a longer one is cut.
constexpr size_t MAX_FAILURE_TEXT = 255;

// How receiving ended, in fixed storage: handing it over needs no memory,
// even when memory has run out.
struct CReceiveFailure {
    enum class Kind { kNone, kNetwork, kOutOfMemory };
    Kind kind = Kind::kNone;
    // The exception's text for Network (cut to MAX_FAILURE_TEXT bytes);
    // empty otherwise.
    char text[MAX_FAILURE_TEXT + 1] = {};
};

// What one TakeAll hands over: the queued messages in arrival order, then
// how receiving ended, if it has.
struct CTakenMessages {
    CReceivedMessage messages[MESSAGE_QUEUE_CAPACITY];
    size_t count = 0;
    CReceiveFailure failure;
};

// Hands received messages from the receiving thread to the thread that owns
// the board. The receiving thread never touches the board itself.
//
// The queue has a fixed size and allocates nothing once made: a message is
// held in its received form, at most CAPACITY of them, and the failure in
// storage of its own. So a peer's traffic cannot grow the process.
class CMessageQueue {
public:
    static constexpr size_t CAPACITY = MESSAGE_QUEUE_CAPACITY;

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

    // Queues message. While CAPACITY messages are queued it waits until
    // TakeAll has made room: the receiving thread then reads nothing more,
    // and TCP flow control holds the peer back.
    void Push(const CReceivedMessage& message);
    // Records that receiving failed; the text is the exception's message.
    // The receiving thread pushes nothing after it.
    void PushFailure(const std::string& text);
    // Records that the receiving thread ran out of memory; as PushFailure.
    void PushOutOfMemory();
    // Replaces taken by every queued message, in arrival order, and the
    // recorded failure (kind None when there is none). The failure stays
    // recorded, so every later call reports it again. Apply the messages
    // taken before acting on the failure: they arrived first.
    void TakeAll(CTakenMessages& taken);
    // Number of messages queued now.
    size_t Queued();

private:
    std::mutex lock;
    std::condition_variable room;        // signalled when TakeAll empties the queue
    CReceivedMessage entries[CAPACITY];  // in arrival order; TakeAll takes them all
    size_t count = 0;
    CReceiveFailure failure;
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
    void Fail(CReceiveFailure::Kind kind, const char* text, size_t size);
};

#endif
