#include "net/receiver.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "net/net_stream.h"

CMessageQueue* receivedMessages = new CMessageQueue;  // never deleted

uint32_t UsedPayloadLength(uint32_t type)
{
    if (type == MSG_MOVE)
        return 2;
    if (type == MSG_PROMOTION)
        return 4;
    return 0;
}

bool ApplyMessage(const CNetMessage& message, CBoard& board)
{
    const uint32_t type = message.GetType();
    if (message.GetLength() < UsedPayloadLength(type))
        return false;
    if (type == MSG_MOVE) {
        board.ApplyMove(CMove(message.data[0], message.data[1]));
        PassTurn(board);
        return true;
    }
    if (type == MSG_PROMOTION) {
        uint32_t kind;
        std::memcpy(&kind, message.data, 4);
        board.promotion = (int32_t)ntohl(kind);
    }
    return false;
}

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
    const bool firstAsk = !wakeAsked;
    wakeAsked = true;
    return WakeCall{firstAsk ? wakeHook : nullptr, wakeContext};
}

void CMessageQueue::Push(const CNetMessage& message)
{
    Entry entry;
    entry.type = message.GetType();
    entry.length = std::min(message.GetLength(), UsedPayloadLength(entry.type));
    assert(entry.length <= sizeof entry.payload);
    if (entry.length > 0)
        std::memcpy(entry.payload, message.data, entry.length);

    WakeCall wake;
    {
        std::unique_lock<std::mutex> guard(lock);
        room.wait(guard, [this] { return count < CAPACITY; });
        entries[count++] = entry;
        wake = AskWake();
    }
    wake.Make();
}

void CMessageQueue::PushFailure(const std::string& text)
{
    Fail(Failure::Network, text.data(), text.size());
}

void CMessageQueue::PushOutOfMemory() { Fail(Failure::OutOfMemory, "", 0); }

void CMessageQueue::Fail(Failure kind, const char* text, size_t size)
{
    WakeCall wake;
    {
        std::lock_guard<std::mutex> guard(lock);
        failure = kind;
        const size_t kept = std::min(size, MAX_FAILURE_TEXT);
        std::memcpy(failureText, text, kept);
        failureText[kept] = '\0';
        wake = AskWake();
    }
    wake.Make();
}

bool CMessageQueue::TakeAll(std::deque<CNetMessage>& out, std::string& text)
{
    // Copied out under the lock, made into messages (which allocates)
    // after it, so the receiving thread is held up as little as possible.
    Entry taken[CAPACITY];
    size_t takenCount;
    Failure recorded;
    char recordedText[MAX_FAILURE_TEXT + 1];
    {
        std::lock_guard<std::mutex> guard(lock);
        takenCount = count;
        std::copy(entries, entries + count, taken);
        count = 0;
        wakeAsked = false;
        recorded = failure;
        std::memcpy(recordedText, failureText, sizeof recordedText);
    }
    room.notify_all();
    for (size_t i = 0; i < takenCount; ++i)
        out.emplace_back(taken[i].type, taken[i].length, taken[i].payload);
    if (recorded != Failure::None)
        text = recordedText;
    return recorded != Failure::None;
}

bool CMessageQueue::RanOutOfMemory()
{
    std::lock_guard<std::mutex> guard(lock);
    return failure == Failure::OutOfMemory;
}

size_t CMessageQueue::Queued()
{
    std::lock_guard<std::mutex> guard(lock);
    return count;
}

void* ReceiverThread(void* /*unused*/)
{
    // Ending the process here would tear GLUT down under the thread that is
    // drawing; every failure goes to that thread instead.
    RaiseMemoryFailuresOnThisThread();
    CNetMessage message;  // the thread's one message object
    try {
        while (!netStream->stop) {
            *netStream >> message;
            const uint32_t type = message.GetType();
            if (type == MSG_MOVE || type == MSG_PROMOTION)
                receivedMessages->Push(message);
        }
    } catch (const CNetworkException& error) {
        receivedMessages->PushFailure(error.message);
    } catch (const std::bad_alloc&) {
        receivedMessages->PushOutOfMemory();
    } catch (const CFatalError&) {
        receivedMessages->PushOutOfMemory();
    }
    return nullptr;
}
