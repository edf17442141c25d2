// How the program ends when receiving fails: on the GLUT thread, with the
// failure's text and status 1, also when memory runs out on the receiving
// thread. This program replaces operator new (tests/support) to refuse
// memory to one thread.
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <GL/glut.h>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "net/net_message.h"
#include "net/receiver.h"
#include "programs/message_pump.h"
#include "tests/programs/programs_test_util.h"
#include "tests/support/allocations.h"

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

enum class Starved { Nobody, Receiver, GlutThread };

// Starts the receiving thread and the pump as start-up does, on a socket
// pair whose other end sends bytes and closes, and runs the GLUT loop.
[[noreturn]] void ReceiveThenLoseTheConnection(const std::vector<unsigned char>& bytes, Starved starved)
{
    glutThread = pthread_self();
    std::atexit(CheckEndedOnGlutThread);
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        std::abort();
    netStream = new CPairStream(fds[0]);
    pthread_t receiver;
    pthread_create(&receiver, nullptr, ReceiverThread, nullptr);
    StartMessagePump(receiver);
    if (starved == Starved::Receiver)
        FailAllocationsOn(receiver);  // it waits in the read meanwhile
    if (!bytes.empty() && write(fds[1], bytes.data(), bytes.size()) != (ssize_t)bytes.size())
        std::abort();
    close(fds[1]);
    if (starved == Starved::GlutThread)
        FailAllocationsOn(glutThread);
    glutMainLoop();
    std::abort();  // the loop does not return
}

std::vector<unsigned char> MoveFrame()
{
    return {0, 0, 0, MSG_MOVE, 0, 0, 0, 2, 0x14, 0x34};
}

TEST(ReceiveFailure, EndsOnTheGlutThreadWithTheTextAndStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child makes its own window
    const struct {
        const char* name;
        std::vector<unsigned char> sent;
        Starved starved;
        const char* stderrText;  // "Connection lost." goes to standard output
    } cases[] = {
        {"connection lost", MoveFrame(), Starved::Nobody, "^$"},
        {"receiving thread: payload of a move", MoveFrame(), Starved::Receiver,
         "^Not sufficient memory\\.\n$"},
        {"receiving thread: text of the failure", {}, Starved::Receiver,
         "^Not sufficient memory\\.\n$"},
        {"GLUT thread: taking a move over", MoveFrame(), Starved::GlutThread,
         "^Not sufficient memory\\.\n$"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EXIT(ReceiveThenLoseTheConnection(entry.sent, entry.starved), testing::ExitedWithCode(1),
                    entry.stderrText);
    }
}

}  // namespace
