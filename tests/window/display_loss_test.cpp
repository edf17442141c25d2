// The end of the process when the display goes away, whichever of its X
// connections meets it first. Each case ends its process: a death test.
#include "window/display_loss.h"

#include <GL/freeglut.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/open_descriptors.h"
#include "window/window_waker.h"

// After the test framework: Xlib's macros (None, Bool) would break it.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

void SayExitHandlersRan() { std::fputs("exit handlers ran\n", stderr); }

// The connection of this process's waker, found as the descriptor that
// making it opened.
int WakerDescriptor(const std::set<int>& before)
{
    int wakerFd = -1;
    for (const int fd : OpenDescriptors()) {
        if (before.count(fd) == 0)
            wakerFd = fd;
    }
    return wakerFd;
}

enum class Broken { kGlut, kWakerFirst, kGlutWhileWaking };

// Breaks connections as a display going away (or GLUT's client killed)
// does: the socket ends. The waker wakes from a thread of its own; GLUT
// runs on this thread.
//   Glut: GLUT's connection ends.
//   WakerFirst: the waker's ends and it goes on waking (writes that fail,
//     which must not kill the process with SIGPIPE); then GLUT's.
//   GlutWhileWaking: GLUT's ends while the waker wakes its window, which has
//     gone with it (errors on the waker's connection, which must not end
//     the process from that thread).
[[noreturn]] void BreakAndUse(Broken broken)
{
    EndProcessOnDisplayLoss();
    std::atexit(SayExitHandlersRan);
    const std::set<int> before = OpenDescriptors();
    CWindowWaker* waker = new CWindowWaker;  // ends with the process
    if (!waker->IsOpen())
        std::_Exit(3);
    const int glutFd = ConnectionNumber(glXGetCurrentDisplay());
    if (broken == Broken::kWakerFirst) {
        shutdown(WakerDescriptor(before), SHUT_RDWR);
        std::thread waking([waker] {
            for (int i = 0; i < 2000; ++i)
                waker->Wake();
        });
        waking.join();
    }
    shutdown(glutFd, SHUT_RDWR);
    std::thread waking([waker, broken] {
        while (broken == Broken::kGlutWhileWaking) {
            waker->Wake();
            usleep(100);
        }
    });
    for (int i = 0; i < 5000; ++i) {
        glutPostRedisplay();
        glutMainLoopEvent();
        usleep(1000);
    }
    std::_Exit(4);  // never: GLUT meets its broken connection
}

TEST(DisplayLossDeathTest, EndsOnceWithStatusOneWhicheverConnectionBreaksFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child makes its own window
    const struct {
        const char* name;
        Broken broken;
    } cases[] = {
        {"GLUT's connection", Broken::kGlut},
        {"the waker's connection first", Broken::kWakerFirst},
        {"GLUT's connection while the waker wakes", Broken::kGlutWhileWaking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One line, and nothing runs after it: no exit handler, no second
        // report from the other thread.
        EXPECT_EXIT(BreakAndUse(c.broken), testing::ExitedWithCode(1),
                    "^Connection to the X display [^\n]* lost\\.\n$");
    }
}

}  // namespace
