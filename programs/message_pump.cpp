#include "programs/message_pump.h"

#include <GL/glut.h>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <new>

#include "programs/main_win.h"

bool ApplyQueuedMessages(CMessageQueue& queue, CBoard& board, bool& redraw,
                         std::string& failureText)
{
    std::deque<CNetMessage> messages;
    bool failed = queue.TakeAll(messages, failureText);
    redraw = false;
    for (const CNetMessage& message : messages) {
        if (ApplyMessage(message, board))
            redraw = true;
    }
    return failed;
}

namespace {

pthread_t receiverThread;

void PumpTimer(int)
{
    bool redraw = false;
    std::string failureText;
    bool failed;
    try {
        failed = ApplyQueuedMessages(*receivedMessages, *mainWin->GetBoard(), redraw, failureText);
    } catch (const std::bad_alloc&) {  // taking the messages over needs memory
        ExitOutOfMemory();
    }
    if (redraw)
        glutPostRedisplay();
    if (failed) {
        pthread_join(receiverThread, nullptr);
        if (receivedMessages->RanOutOfMemory())
            ExitOutOfMemory();
        std::cout << failureText << std::endl;
        exit(1);
    }
    glutTimerFunc(PUMP_INTERVAL_MS, PumpTimer, 0);
}

}  // namespace

void StartMessagePump(pthread_t receiver)
{
    receiverThread = receiver;
    glutTimerFunc(PUMP_INTERVAL_MS, PumpTimer, 0);
}
