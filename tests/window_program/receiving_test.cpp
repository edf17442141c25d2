// The receiving side as the programs run it: the receiving thread, the pump
// on the GLUT thread, and how the program ends when receiving fails (on the
// GLUT thread, with the failure's text and status 1, also when memory runs
// out on the receiving thread). Every test ends its process, so each runs
// in a death test. This program replaces operator new (tests/support) to
// refuse memory to one thread.
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "chess/pieces.h"
#include "net/net_message.h"
#include "net/receiver.h"
#include "tests/support/allocations.h"
#include "tests/support/pair_stream.h"
#include "window/window_manager.h"
#include "window_program/main_win.h"
#include "window_program/message_pump.h"
#include "window_program/start_up_win.h"

namespace {

pthread_t glutThread;

// The process must end on the thread that runs GLUT: ended elsewhere, GLUT
// is torn down under that thread.
void CheckEndedOnGlutThread()
{
    if (!pthread_equal(pthread_self(), glutThread)) {
        static const char text[] = "the process ended off the GLUT thread\n";
        (void)!write(STDERR_FILENO, text, sizeof text - 1);
        _exit(3);
    }
}

void ExpectToEndOnThisThread()
{
    glutThread = pthread_self();
    std::atexit(CheckEndedOnGlutThread);
}

// Makes netStream the program's end of a connection; returns the peer's.
int ConnectPeer()
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        std::abort();
    netStream = new CPairStream(fds[0]);
    return fds[1];
}

void WriteAll(int fd, const std::vector<unsigned char>& bytes)
{
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size())
        std::abort();
}

// White's e2-e4 as the peer sends it.
std::vector<unsigned char> MoveFrame()
{
    return {0, 0, 0, MSG_MOVE, 0, 0, 0, 2, SquareCode(4, 1), SquareCode(4, 3)};
}

bool PawnOnE4() { return mainWin->GetBoard()->squares[4][3]->GetKind() == KIND_PAWN; }

enum class Starved { kNobody, kReceiver };

// Starts receiving as start-up does; the peer sends bytes and, when closes
// is set, closes; and the GLUT loop runs.
[[noreturn]] void Receive(const std::vector<unsigned char>& bytes, bool closes, Starved starved)
{
    ExpectToEndOnThisThread();
    const int peer = ConnectPeer();
    const pthread_t receiver = StartReceiving();
    if (starved == Starved::kReceiver)
        FailAllocationsOn(receiver);  // it waits in the read meanwhile
    WriteAll(peer, bytes);
    if (closes)
        close(peer);
    glutMainLoop();
    std::abort();  // the loop does not return
}

TEST(Receiving, FailureEndsOnTheGlutThreadWithTheTextAndStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child makes its own window
    const struct {
        const char* name;
        std::vector<unsigned char> sent;
        bool closes;
        Starved starved;
        const char* stderrText;  // "Connection lost." goes to standard output
    } cases[] = {
        {"connection lost", MoveFrame(), true, Starved::kNobody, "^$"},
        {"receiving thread: payload of a move", MoveFrame(), true, Starved::kReceiver,
         "^Not sufficient memory\\.\n$"},
        {"receiving thread: text of the failure",
         {},
         true,
         Starved::kReceiver,
         "^Not sufficient memory\\.\n$"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EXIT(Receive(entry.sent, entry.closes, entry.starved), testing::ExitedWithCode(1),
                    entry.stderrText);
    }
}

// Taking received moves over and applying them needs no memory on the
// GLUT thread: the queue hands its fixed entries over as they are.
[[noreturn]] void TakeOverWithoutMemory()
{
    const int peer = ConnectPeer();
    StartReceiving();
    WriteAll(peer, MoveFrame());
    for (int i = 0; i < 10000 && receivedMessages->Queued() == 0; ++i)
        usleep(1000);
    FailAllocationsOn(pthread_self());
    windowManager->beforeDisplay();  // the pump, as before a display
    const bool applied = PawnOnE4();
    StopFailingAllocations();
    std::fputs(applied ? "applied\n" : "not applied\n", stderr);
    std::_Exit(0);
}

TEST(Receiving, TakingMovesOverNeedsNoMemoryOnTheGlutThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TakeOverWithoutMemory(), testing::ExitedWithCode(0), "^applied\n$");
}

void (*pumpBeforeDisplay)() = nullptr;
bool appliedForWelcomeWindow = false;

// Runs one of the wake-up's paths, watched: did it apply the move while
// the welcome window was current?
template <class Path>
void Watched(Path path)
{
    const bool before = PawnOnE4();
    path();
    if (!before && PawnOnE4() && windowManager->current == startUpWin)
        appliedForWelcomeWindow = true;
}

void WatchedBeforeDisplay() { Watched(pumpBeforeDisplay); }
void WatchedEntry(int state)
{
    Watched([state] { CWindowManager::DispatchEntry(state); });
}

// The move must arrive through the wake-up (its crossing event or the
// display), not through the slow fallback timer; the loss of the
// connection then ends the program.
[[noreturn]] void ReceiveOnTheWelcomeWindow()
{
    ExpectToEndOnThisThread();
    windowManager->SetCurrentWindow(startUpWin);
    const int peer = ConnectPeer();
    StartReceiving();
    pumpBeforeDisplay = windowManager->beforeDisplay;
    windowManager->beforeDisplay = WatchedBeforeDisplay;
    glutEntryFunc(WatchedEntry);  // in front of the window manager's own
    WriteAll(peer, MoveFrame());
    // A liveness bound only: the wake-up comes at once.
    for (int i = 0; i < 10000 && !PawnOnE4(); ++i) {
        glutMainLoopEvent();
        usleep(1000);
    }
    if (appliedForWelcomeWindow)
        std::fputs("applied for the welcome window\n", stderr);
    close(peer);
    glutMainLoop();
    std::abort();
}

TEST(Receiving, MoveIsAppliedAndTheLossReportedWhileTheWelcomeWindowIsCurrent)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReceiveOnTheWelcomeWindow(), testing::ExitedWithCode(1),
                "^applied for the welcome window\n$");
}

}  // namespace
