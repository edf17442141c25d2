// Waking the GLUT loop from another thread.
#include "window/window_waker.h"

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

}  // namespace
