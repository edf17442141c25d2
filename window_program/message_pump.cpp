#include "window_program/message_pump.h"

#include <GL/glut.h>

#include "chess/fatal_error.h"
#include "net/receiver.h"
#include "window/window_manager.h"
#include "window/window_waker.h"
#include "window_program/main_win.h"
#include "window_program/network_failure.h"

bool ApplyTakenMessages(const CTakenMessages& taken, CBoard& board)
{
    bool redraw = false;
    for (size_t i = 0; i < taken.count; ++i) {
        if (ApplyReceived(taken.messages[i], board))
            redraw = true;
    }
    return redraw;
}

namespace {

pthread_t receiverThread;
CTakenMessages taken;  // the GLUT thread's only: the pump does not recurse

void WakeGlutThread(void* waker) { static_cast<CWindowWaker*>(waker)->Wake(); }

}  // namespace

bool PumpReceived()
{
    receivedMessages->TakeAll(taken);
    const bool moved = ApplyTakenMessages(taken, *mainWin->GetBoard());
    // The piece held was picked up on the board before the move: dropped on
    // this one, it could be another piece, or not the player's turn.
    if (moved)
        mainWin->boardSection->CancelDrag();
    if (taken.failure.kind != CReceiveFailure::Kind::kNone) {
        pthread_join(receiverThread, nullptr);
        if (taken.failure.kind == CReceiveFailure::Kind::kOutOfMemory)
            ExitOutOfMemory();
        ExitOnNetworkFailure(taken.failure.text);
    }
    return moved;
}

void PumpAndRequestRedraw()
{
    if (PumpReceived())
        glutPostRedisplay();
}

namespace {

// The frame about to be drawn shows whatever was applied.
void PumpBeforeDisplay() { PumpReceived(); }

void PumpTimer(int interval)
{
    PumpAndRequestRedraw();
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
