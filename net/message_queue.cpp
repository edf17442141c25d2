/*
 * Passes messages between two threads through a fixed array under one mutex. Push waits on room
 * while the array is full; TakeAll copies everything out, empties it and wakes the waiter. A
 * failure has its own slot, so recording one needs no room.
 */
#include "net/message_queue.h"

#include <algorithm>
#include <cstring>

CMessageQueue::CMessageQueue() = default;

void CMessageQueue::SetWakeHook(WakeHook hook, void* context)
{
    std::lock_guard<std::mutex> guard(lock);
    wakeHook = hook;
    wakeContext = context;
}

// The call is made outside the lock: the hook may take a while (a write to
// a socket), and the taker must not wait for it.
CMessageQueue::WakeCall CMessageQueue::AskWake()
{
    // Later requests get a null hook until TakeAll clears wakeAsked: three pushes in a row make
    // one call.
    const bool firstAsk = !wakeAsked;
    wakeAsked = true;
    return WakeCall{firstAsk ? wakeHook : nullptr, wakeContext};
}

void CMessageQueue::Push(const CReceivedMessage& message)
{
    WakeCall wake;
    {
        std::unique_lock<std::mutex> guard(lock);
        // The condition is checked again after every wakeup, so a spurious one cannot write past
        // entries.
        room.wait(guard, [this] { return count < CAPACITY; });
        entries[count++] = message;
        wake = AskWake();
    }
    wake.Make();
}

void CMessageQueue::PushFailure(const std::string& text)
{
    Fail(CReceiveFailure::Kind::kNetwork, text.data(), text.size());
}

void CMessageQueue::PushOutOfMemory() { Fail(CReceiveFailure::Kind::kOutOfMemory, "", 0); }

void CMessageQueue::Fail(CReceiveFailure::Kind kind, const char* text, size_t size)
{
    WakeCall wake;
    {
        std::lock_guard<std::mutex> guard(lock);
        failure.kind = kind;
        // At most 255 bytes are kept, leaving the last of 256 for the terminator.
        const size_t kept = std::min(size, MAX_FAILURE_TEXT);
        std::memcpy(failure.text, text, kept);
        failure.text[kept] = '\0';
        wake = AskWake();
    }
    wake.Make();
}

void CMessageQueue::TakeAll(CTakenMessages& taken)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        std::copy(entries, entries + count, taken.messages);
        taken.count = count;
        taken.failure = failure;
        count = 0;
        // Cleared under the same lock as the copy, so a message queued afterwards asks for a new
        // wake.
        wakeAsked = false;
    }
    room.notify_all();
}

size_t CMessageQueue::Queued()
{
    std::lock_guard<std::mutex> guard(lock);
    return count;
}
