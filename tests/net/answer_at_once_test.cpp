#include "net/answer_at_once.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/loopback.h"
#include "net/net_exception.h"
#include "tests/net/net_test_util.h"
#include "tests/support/pair_stream.h"

namespace {

// A connected pair of TCP sockets over the loopback interface.
struct TcpPair {
    TcpPair()
    {
        const int listener = BoundSocket(INADDR_LOOPBACK, true);
        EXPECT_GE(listener, 0);
        ours = ConnectLoopback(PortOf(listener));
        EXPECT_GE(ours, 0);
        theirs = accept(listener, nullptr, nullptr);
        close(listener);
    }
    ~TcpPair()
    {
        if (theirs >= 0)
            close(theirs);
    }
    int ours;  // for a CPairStream, which closes it
    int theirs;
};

int NoDelay(int fd)
{
    int value = -1;
    socklen_t size = sizeof value;
    EXPECT_EQ(0, getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &size));
    return value;
}

NetFailure KindOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const CNetworkException& failure) {
        return failure.kind;
    }
    ADD_FAILURE() << "no failure";
    return NetFailure::kFailed;
}

TEST(AnswerAtOnce, ATcpStreamSendsAtOnceAndAsksForImmediateAcknowledgements)
{
    TcpPair pair;
    CPairStream stream(pair.ours);
    EXPECT_EQ(0, NoDelay(stream.sock));
    EXPECT_FALSE(stream.quickAck);  // what every stream is, the game programs' too
    AnswerAtOnce(stream);
    EXPECT_NE(0, NoDelay(stream.sock));
    EXPECT_TRUE(stream.quickAck);
    EXPECT_EQ(0, NoDelay(pair.theirs));  // the peer's end keeps its own settings

    // Frames still travel as they did.
    WriteRaw(pair.theirs, Frame(MSG_MOVE, {0x14, 0x34}));
    CNetMessage message;
    stream >> message;
    EXPECT_EQ((uint32_t)MSG_MOVE, message.GetType());
    ASSERT_EQ(2u, message.GetLength());
    EXPECT_EQ(0x34, message.data[1]);
}

TEST(AnswerAtOnce, AStreamThatIsNotTcpIsLeftAsItIs)
{
    SocketPair pair;
    CPairStream stream(pair.ours);
    AnswerAtOnce(stream);
    EXPECT_FALSE(stream.quickAck);
}

// The peer closing or resetting the connection is its leaving, a failure
// of its own kind; any other failure is not.
TEST(NetFailureKind, ThePeerLeavingIsAKindOfItsOwn)
{
    unsigned char bytes[10] = {};
    {
        SocketPair pair;
        CPairStream stream(pair.ours);
        pair.CloseTheirs();
        EXPECT_EQ((int)NetFailure::kPeerLeft, (int)KindOf([&] { stream.Receive(bytes, 10); }));
        EXPECT_EQ((int)NetFailure::kPeerLeft, (int)KindOf([&] { stream.Send(bytes, 10); }));
    }
    {
        // Unread data at the peer's close makes it reset the connection.
        TcpPair pair;
        CPairStream stream(pair.ours);
        stream.Send(bytes, 10);
        usleep(50 * 1000);
        close(pair.theirs);
        pair.theirs = -1;
        EXPECT_EQ((int)NetFailure::kPeerLeft, (int)KindOf([&] { stream.Receive(bytes, 10); }));
    }
    CPairStream broken(-1);  // EBADF
    EXPECT_EQ((int)NetFailure::kFailed, (int)KindOf([&] { broken.Receive(bytes, 10); }));
    EXPECT_EQ((int)NetFailure::kFailed, (int)KindOf([&] { broken.Send(bytes, 10); }));
}

}  // namespace
