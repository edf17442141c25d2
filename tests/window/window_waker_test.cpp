// Waking the GLUT loop from another thread.
#include "window/window_waker.h"

#include <GL/freeglut.h>

#include <thread>

#include <gtest/gtest.h>

#include "tests/support/glut_test_env.h"
#include "window/window_manager.h"

namespace {

int hookCalls = 0;
int displaysBeforeHook = -1;

void CountHook()
{
    ++hookCalls;
    displaysBeforeHook = CGlutEnvironment::plain.displayCount;
}

TEST(WindowWaker, WakeFromAnotherThreadRedisplaysAfterTheHook)
{
    CWindowWaker waker;
    ASSERT_TRUE(waker.IsOpen());
    PumpEvents();  // nothing else is due: only the wake brings a display
    const int displays = CGlutEnvironment::plain.displayCount;
    windowManager->beforeDisplay = CountHook;
    std::thread other([&] { waker.Wake(); });
    other.join();
    const bool redisplayed =
        PumpUntil([&] { return CGlutEnvironment::plain.displayCount > displays; });
    windowManager->beforeDisplay = nullptr;
    EXPECT_TRUE(redisplayed);
    EXPECT_GE(hookCalls, 1);
    EXPECT_EQ(displays, displaysBeforeHook);  // the hook ran before the window drew
}

int entries = 0;
int lastStatus = -1;
void CountEntry(int) { ++entries; }
void NoteStatus(int state) { lastStatus = state; }

// Freeglut draws no unmapped or fully covered window, so a redisplay alone
// would never reach such a window's program: the wake-up also comes as a
// crossing event, which reaches the entry callback in every state.
TEST(WindowWaker, WakeReachesTheEntryCallbackOfAnUnmappedWindow)
{
    CWindowWaker waker;
    ASSERT_TRUE(waker.IsOpen());
    glutWindowStatusFunc(NoteStatus);
    glutHideWindow();
    const bool hidden = PumpUntil([] { return lastStatus == GLUT_HIDDEN; });
    glutEntryFunc(CountEntry);
    entries = 0;
    std::thread other([&] { waker.Wake(); });
    other.join();
    const bool reached = PumpUntil([] { return entries > 0; });
    glutEntryFunc(nullptr);
    glutShowWindow();
    PumpUntil([] { return lastStatus != GLUT_HIDDEN; });
    glutWindowStatusFunc(nullptr);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(reached);
}

}  // namespace
