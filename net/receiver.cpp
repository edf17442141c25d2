#include "net/receiver.h"

#include <new>

#include "chess/fatal_error.h"
#include "net/net_stream.h"

CMessageQueue* receivedMessages = new CMessageQueue;  // never deleted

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
                receivedMessages->Push(ReceivedMessageOf(message));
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
