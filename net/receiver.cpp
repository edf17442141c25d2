#include "net/receiver.h"

#include <arpa/inet.h>

#include <cstring>

#include "net/net_stream.h"

CMessageQueue* receivedMessages = new CMessageQueue;  // never deleted

bool ApplyMessage(const CNetMessage& message, CBoard& board)
{
    const uint32_t type = message.GetType();
    if (type == MSG_MOVE && message.GetLength() >= 2) {
        board.ApplyMove(CMove(message.data[0], message.data[1]));
        board.turn = board.turn == 0 ? 1 : 0;
        return true;
    }
    if (type == MSG_PROMOTION && message.GetLength() >= 4) {
        uint32_t kind;
        std::memcpy(&kind, message.data, 4);
        board.promotion = (int32_t)ntohl(kind);
    }
    return false;
}

void CMessageQueue::Push(const CNetMessage& message)
{
    CNetMessage copy(message);  // copied outside the lock
    std::lock_guard<std::mutex> guard(lock);
    messages.push_back(std::move(copy));
}

void CMessageQueue::PushFailure(const std::string& text)
{
    std::lock_guard<std::mutex> guard(lock);
    failed = true;
    failure = text;
}

bool CMessageQueue::TakeAll(std::deque<CNetMessage>& out, std::string& failureText)
{
    std::deque<CNetMessage> taken;
    bool hasFailed;
    {
        std::lock_guard<std::mutex> guard(lock);
        taken.swap(messages);
        hasFailed = failed;
        if (failed)
            failureText = failure;
    }
    for (CNetMessage& message : taken)
        out.push_back(std::move(message));
    return hasFailed;
}

void* ReceiverThread(void* /*unused*/)
{
    CNetMessage message;  // the thread's one message object
    while (!netStream->stop) {
        try {
            *netStream >> message;
        } catch (const CNetworkException& error) {
            receivedMessages->PushFailure(error.message);
            return nullptr;
        }
        const uint32_t type = message.GetType();
        if (type == MSG_MOVE || type == MSG_PROMOTION)
            receivedMessages->Push(message);
    }
    return nullptr;
}
