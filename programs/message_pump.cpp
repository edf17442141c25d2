#include "programs/message_pump.h"

#include <GL/glut.h>

#include <deque>
#include <new>

#include "chess/fatal_error.h"
#include "programs/main_win.h"
#include "programs/network_failure.h"
#include "window/window_manager.h"
#include "window/window_waker.h"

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

void WakeGlutThread(void* waker) { static_cast<CWindowWaker*>(waker)->Wake(); }

// Applies what was received to the main window's board and ends the program
// when receiving failed. Returns whether the board must be redrawn.
bool Pump()
{
    bool redraw = false;
    std::string failureText;
    bool failed = false;
    // Taking the messages over needs memory.
    RunOrExitOnFatal([&] {
        failed = ApplyQueuedMessages(*receivedMessages, *mainWin->GetBoard(), redraw, failureText);
    });
    if (failed) {
        pthread_join(receiverThread, nullptr);
        if (receivedMessages->RanOutOfMemory())
            ExitOutOfMemory();
        ExitOnNetworkFailure(failureText);
    }
    return redraw;
}

// The frame about to be drawn shows whatever was applied.
void PumpBeforeDisplay() { Pump(); }

void PumpTimer(int interval)
{
    if (Pump())
        glutPostRedisplay();
    glutTimerFunc((unsigned int)interval, PumpTimer, interval);
}

}  // namespace

pthread_t StartReceiving()
{
    // The hook is in place before the thread that calls it starts.
    CWindowWaker* waker = new CWindowWaker;  // never deleted: the hook uses it
    if (waker->IsOpen())
        receivedMessages->SetWakeHook(WakeGlutThread, waker);
    windowManager->beforeDisplay = PumpBeforeDisplay;
    const int interval =
        (int)(waker->IsOpen() ? FALLBACK_PUMP_INTERVAL_MS : POLLING_PUMP_INTERVAL_MS);
    glutTimerFunc((unsigned int)interval, PumpTimer, interval);
    pthread_create(&receiverThread, nullptr, ReceiverThread, nullptr);
    return receiverThread;
}
