#include "net/net_stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "net/frame_writer.h"
#include "tests/net/net_test_util.h"
#include "tests/net/send_seam.h"
#include "tests/support/child_text.h"
#include "tests/support/message_of.h"

// A stream owns its descriptor: a copy would close it twice.
static_assert(!std::is_copy_constructible<CNetStream>::value
              && !std::is_copy_assignable<CNetStream>::value);

namespace {

std::vector<unsigned char> Pattern(size_t count, unsigned seed)
{
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = (unsigned char)(i * 31 + seed);
    return bytes;
}

// Nothing more is waiting on fd.
bool NothingPending(int fd)
{
    unsigned char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
}

TEST(NetStream, MoveTravelsAsTenBytes)
{
    SocketPair pair;
    CPairStream stream(pair.ours);
    const unsigned char move[2] = {0x14, 0x34};
    stream << CNetMessage(MSG_MOVE, 2, move);
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2, 0x14, 0x34}),
              ReadRaw(pair.theirs, 10));
    EXPECT_TRUE(NothingPending(pair.theirs));
}

// A frame made by a frame writer leaves as the message of the same type
// and payload does: the same bytes, in the same three sends (type, length,
// payload), each its own write as the game programs have always made them.
TEST(NetStream, WrittenFramesGoOutAsMessagesDo)
{
    const unsigned char move[2] = {0x14, 0x34};
    const unsigned char kind[4] = {0, 0, 0, KIND_KNIGHT};
    const struct {
        const char* name;
        std::function<void(CNetStream&)> writeFrame;
        CNetMessage message;
    } cases[] = {
        {"move", [&](CNetStream& stream) { stream << MoveFrame(CMove(0x14, 0x34)); },
         CNetMessage(MSG_MOVE, 2, move)},
        {"promotion", [](CNetStream& stream) { stream << PromotionFrame(KIND_KNIGHT); },
         CNetMessage(MSG_PROMOTION, 4, kind)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SocketPair pair;
        CPairStream stream(pair.ours);
        CSendSeamScope counted;
        stream << entry.message;
        const int messageSends = Sends();
        const std::vector<unsigned char> asMessage =
            ReadRaw(pair.theirs, 8 + entry.message.GetLength());
        ResetShortSends();
        entry.writeFrame(stream);
        EXPECT_EQ(3, messageSends);
        EXPECT_EQ(messageSends, Sends());
        EXPECT_EQ(asMessage, ReadRaw(pair.theirs, asMessage.size()));
        EXPECT_TRUE(NothingPending(pair.theirs));
    }
}

TEST(NetStream, ZeroLengthMessageIsTheHeaderAlone)
{
    SocketPair pair;
    CPairStream stream(pair.ours);
    stream << CNetMessage(7, 0, nullptr);
    EXPECT_EQ(Header(7, 0), ReadRaw(pair.theirs, 8));
    EXPECT_TRUE(NothingPending(pair.theirs));

    // Received into a message that held a payload: zero-byte buffer replaces it.
    WriteRaw(pair.theirs, Header(3, 0));
    CNetMessage message = MessageOf(MSG_MOVE, {1, 2});
    stream >> message;
    EXPECT_EQ(3u, message.GetType());
    EXPECT_EQ(0u, message.GetLength());
    EXPECT_NE(nullptr, message.data);
    EXPECT_TRUE(NothingPending(pair.ours));
}

// A message whose length its payload cannot back is refused before any
// byte goes out, so the peer never sees half a frame.
TEST(NetStream, MalformedMessageIsRefusedBeforeAnythingIsSent)
{
    const unsigned char bytes[2] = {1, 2};
    const struct {
        const char* name;
        bool withPayload;
        uint32_t length;
    } cases[] = {
        {"no payload, length 1", false, 1},
        {"no payload, length 2^31 - 1", false, 0x7FFFFFFFu},
        {"no payload, length 2^31", false, 0x80000000u},
        {"payload, length 2^31", true, 0x80000000u},
        {"payload, length 2^32 - 1", true, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketPair pair;
        CPairStream stream(pair.ours);
        CNetMessage message(MSG_MOVE, 2, c.withPayload ? bytes : nullptr);
        message.SetLength(c.length);
        EXPECT_EQ("Unable to send a malformed message.", FailureOf([&] { stream << message; }));
        EXPECT_TRUE(NothingPending(pair.theirs));
    }
}

TEST(NetStream, CountOfZeroOrLessTouchesNoSocket)
{
    CPairStream stream(-1);  // any system call on it fails with EBADF
    unsigned char byte = 0;
    EXPECT_NO_THROW(stream.Send(&byte, 0));
    EXPECT_NO_THROW(stream.Receive(&byte, 0));
    EXPECT_NO_THROW(stream.Send(&byte, -3));
    EXPECT_NO_THROW(stream.Receive(&byte, -3));
    EXPECT_EQ("Unable to send correctly: Bad file descriptor",
              FailureOf([&] { stream.Send(&byte, 1); }));
    EXPECT_EQ("Unable to receive correctly: Bad file descriptor",
              FailureOf([&] { stream.Receive(&byte, 1); }));
}

// Small socket buffers on both ends force short writes and short reads.
TEST(NetStream, FramesSurviveSmallSocketBuffers)
{
    SocketPair pair;
    const int small = 2048;
    ASSERT_EQ(0, setsockopt(pair.ours, SOL_SOCKET, SO_RCVBUF, &small, sizeof small));
    ASSERT_EQ(0, setsockopt(pair.theirs, SOL_SOCKET, SO_SNDBUF, &small, sizeof small));
    CPairStream reader(pair.ours);
    CPairStream writer(pair.theirs);
    pair.theirs = -1;  // closed by writer

    const std::vector<std::vector<unsigned char>> payloads = {
        {0x01, 0x11}, {}, Pattern(MAX_KEPT_PAYLOAD, 5), {0, 0, 0, 4}, Pattern(3000, 9)};
    std::thread sending([&] {
        for (size_t i = 0; i < payloads.size(); ++i)
            writer << MessageOf((uint32_t)i + 1, payloads[i]);
    });
    CNetMessage message;
    for (size_t i = 0; i < payloads.size(); ++i) {
        reader >> message;
        EXPECT_EQ(i + 1, message.GetType());
        EXPECT_EQ(payloads[i], Payload(message));
    }
    sending.join();
}

// A frame as it was received: type and payload.
typedef std::pair<uint32_t, std::vector<unsigned char>> Received;

// Every frame that arrives until the peer closes its end.
std::vector<Received> ReceiveUntilClosed(CNetStream& stream)
{
    std::vector<Received> frames;
    CNetMessage message;
    try {
        for (;;) {
            stream >> message;
            frames.emplace_back(message.GetType(), Payload(message));
        }
    } catch (const CNetworkException& error) {
        EXPECT_EQ("Connection lost.", error.message);
    }
    return frames;
}

// Frames in short: type, length and a hash of each payload, so that a
// mismatch of megabytes prints in a line.
std::string Summary(const std::vector<Received>& frames)
{
    std::ostringstream text;
    for (const Received& frame : frames) {
        uint32_t hash = 2166136261u;
        for (unsigned char byte : frame.second)
            hash = (hash ^ byte) * 16777619u;
        text << frame.first << "/" << frame.second.size() << "/" << std::hex << hash << std::dec
             << " ";
    }
    return text.str();
}

// Sends frames from writer's own thread, then closes its sending side.
// Returns the text of a failure, or "" when everything was written.
std::string SendAll(CNetStream& writer, const std::vector<Received>& frames)
{
    std::string failure;
    try {
        for (const Received& frame : frames)
            writer << MessageOf(frame.first, frame.second);
    } catch (const CNetworkException& error) {
        failure = error.message;
    }
    shutdown(writer.sock, SHUT_WR);
    return failure;
}

// Each send hands the system at most cap bytes, which it then writes: a
// short write of every block (cap 1, 3, 5) or of the long payload alone
// (4096). Each must be continued with its rest.
TEST(NetStream, ShortWritesAreContinuedWithTheRest)
{
    const std::vector<Received> frames = {
        {MSG_MOVE, {0x14, 0x34}}, {9, {}}, {3, Pattern(10000, 4)}, {MSG_PROMOTION, {0, 0, 0, 4}}};
    for (size_t cap : {1, 3, 5, 4096}) {
        SCOPED_TRACE(cap);
        SocketPair pair;
        CPairStream reader(pair.ours);
        CPairStream writer(pair.theirs);
        pair.theirs = -1;  // closed by writer
        CSendSeamScope seam(cap);
        std::string failure;
        std::thread sending([&] { failure = SendAll(writer, frames); });
        const std::vector<Received> got = ReceiveUntilClosed(reader);
        sending.join();
        EXPECT_EQ("", failure);
        EXPECT_GT(ShortSends(), 0);
        EXPECT_EQ(Summary(frames), Summary(got));
    }
}

// Bytes waiting to be read on fd.
int Queued(int fd)
{
    int count = 0;
    EXPECT_EQ(0, ioctl(fd, FIONREAD, &count));
    return count;
}

// A send that waits for room in full socket buffers and is interrupted by
// a signal whose handler is installed without SA_RESTART returns the part
// it has written: a short write made by the system. The stream goes on with
// the rest, and the frame arrives whole.
TEST(NetStream, SendInterruptedBySignalIsContinued)
{
    struct sigaction action = {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    struct sigaction previous;
    ASSERT_EQ(0, sigaction(SIGUSR1, &action, &previous));

    SocketPair pair;
    const int small = 4096;
    ASSERT_EQ(0, setsockopt(pair.theirs, SOL_SOCKET, SO_SNDBUF, &small, sizeof small));
    CPairStream reader(pair.ours);
    CPairStream writer(pair.theirs);
    pair.theirs = -1;  // closed by writer
    // Far more than the socket buffers hold, so the payload's send must
    // wait, and all of it kept by the reader.
    const std::vector<Received> frames = {{3, Pattern(MAX_KEPT_PAYLOAD, 6)},
                                          {MSG_MOVE, {0x06, 0x26}}};
    CSendSeamScope seam;
    std::string failure;
    std::thread sending([&] { failure = SendAll(writer, frames); });

    // The payload's send has begun once more than the header is queued; it
    // waits for room once the queue stops growing.
    int queued = -1;
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = Queued(pair.ours);
        if (now > 8 && now == queued)
            break;
        queued = now;
    }
    EXPECT_GT(queued, 8);
    EXPECT_EQ(0, pthread_kill(sending.native_handle(), SIGUSR1));
    const std::vector<Received> got = ReceiveUntilClosed(reader);
    sending.join();
    EXPECT_EQ(0, sigaction(SIGUSR1, &previous, nullptr));

    EXPECT_EQ("", failure);
    EXPECT_GE(ShortSends(), 1) << "the signal made no short write";
    EXPECT_EQ(Summary(frames), Summary(got));
}

TEST(NetStream, ByteByByteArrivalIsAssembled)
{
    SocketPair pair;
    CPairStream stream(pair.ours);
    std::vector<unsigned char> bytes = Frame(MSG_MOVE, {0x06, 0x26});
    const std::vector<unsigned char> second = Frame(9, {});
    bytes.insert(bytes.end(), second.begin(), second.end());
    std::thread dribbling([&] {
        for (unsigned char byte : bytes) {
            WriteRaw(pair.theirs, {byte});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    CNetMessage message;
    stream >> message;
    EXPECT_EQ(1u, message.GetType());
    EXPECT_EQ((std::vector<unsigned char>{0x06, 0x26}), Payload(message));
    stream >> message;
    EXPECT_EQ(9u, message.GetType());
    EXPECT_EQ(0u, message.GetLength());
    dribbling.join();
}

// The peer closes after sending these bytes; the second frame is cut short.
struct CutCase {
    const char* name;
    size_t bytesOfSecondFrame;
};

TEST(NetStream, PeerClosingBetweenOrInsideFramesIsConnectionLost)
{
    const std::vector<unsigned char> first = Frame(MSG_MOVE, {0x01, 0x02});
    const std::vector<unsigned char> second = Frame(MSG_PROMOTION, {0, 0, 0, 4});
    const CutCase cases[] = {{"between frames", 0},
                             {"inside the type", 3},
                             {"inside the length", 6},
                             {"after the header", 8},
                             {"inside the payload", 10}};
    for (const CutCase& cut : cases) {
        SCOPED_TRACE(cut.name);
        SocketPair pair;
        CPairStream stream(pair.ours);
        WriteRaw(pair.theirs, first);
        WriteRaw(pair.theirs, std::vector<unsigned char>(second.begin(),
                                                         second.begin() + cut.bytesOfSecondFrame));
        pair.CloseTheirs();

        CNetMessage message;
        stream >> message;
        EXPECT_EQ((std::vector<unsigned char>{0x01, 0x02}), Payload(message));
        EXPECT_EQ("Connection lost.", FailureOf([&] { stream >> message; }));
        // A cut frame leaves the message as it was: length matches payload.
        EXPECT_EQ(1u, message.GetType());
        EXPECT_EQ((std::vector<unsigned char>{0x01, 0x02}), Payload(message));
    }
}

TEST(NetStream, SendToClosedPeerRaisesInsteadOfSigpipe)
{
    struct sigaction current;
    ASSERT_EQ(0, sigaction(SIGPIPE, nullptr, &current));
    ASSERT_EQ(SIG_DFL, current.sa_handler) << "SIGPIPE must be able to kill this process";

    SocketPair pair;
    CPairStream stream(pair.ours);
    pair.CloseTheirs();
    const unsigned char move[2] = {1, 2};
    EXPECT_EQ("Unable to send correctly: Broken pipe",
              FailureOf([&] { stream << CNetMessage(MSG_MOVE, 2, move); }));
}

TEST(NetStream, ManyMessagesIntoOneObjectKeepOnlyTheLatest)
{
    SocketPair pair;
    CPairStream stream(pair.ours);
    const int count = 500;
    std::thread sending([&] {
        for (int i = 0; i < count; ++i)
            WriteRaw(pair.theirs, Frame((uint32_t)i, Pattern((size_t)(i % 37), (unsigned)i)));
    });
    CNetMessage message;
    for (int i = 0; i < count; ++i)
        stream >> message;  // each payload replaces the one before (ASan: no leak)
    sending.join();
    EXPECT_EQ((uint32_t)count - 1, message.GetType());
    EXPECT_EQ(Pattern((count - 1) % 37, count - 1), Payload(message));
}

TEST(NetStream, OverlongPayloadIsReadToItsEndButKeptBounded)
{
    SocketPair pair;
    CPairStream stream(pair.ours);
    const std::vector<unsigned char> big = Pattern(MAX_KEPT_PAYLOAD + 40000, 3);
    std::thread sending([&] {
        WriteRaw(pair.theirs, Frame(MSG_MOVE, big));
        WriteRaw(pair.theirs, Frame(MSG_MOVE, {0x10, 0x30}));
        // Announces 4 GiB - 1 and then goes away: no 4 GiB buffer is made.
        std::vector<unsigned char> huge = Header(MSG_MOVE, 0xFFFFFFFFu);
        huge.resize(huge.size() + 100000, 0xAB);
        WriteRaw(pair.theirs, huge);
        pair.CloseTheirs();
    });
    CNetMessage message;
    stream >> message;
    EXPECT_EQ(MAX_KEPT_PAYLOAD, message.GetLength());
    EXPECT_EQ(std::vector<unsigned char>(big.begin(), big.begin() + MAX_KEPT_PAYLOAD),
              Payload(message));
    stream >> message;  // still in step with the frames
    EXPECT_EQ((std::vector<unsigned char>{0x10, 0x30}), Payload(message));
    EXPECT_EQ("Connection lost.", FailureOf([&] { stream >> message; }));
    sending.join();
}

// Bytes waiting on fd, read without taking them.
std::vector<unsigned char> Waiting(int fd)
{
    std::vector<unsigned char> bytes(1 << 17);
    const ssize_t got = recv(fd, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
    bytes.resize(got > 0 ? (size_t)got : 0);
    return bytes;
}

// The stream input takes a frame off the connection and nothing of the
// next: a program that polls the socket for the next message (the engine
// peer) finds it there.
TEST(NetStream, InputLeavesTheNextFrameOnTheConnection)
{
    const std::vector<unsigned char> next = Frame(MSG_MOVE, {0x10, 0x30});
    const std::vector<std::vector<unsigned char>> firsts = {
        Frame(MSG_MOVE, {0x14, 0x34}), Frame(9, {}), Frame(3, Pattern(5000, 1)),
        Frame(3, Pattern(MAX_KEPT_PAYLOAD + 3, 2))};
    for (const std::vector<unsigned char>& first : firsts) {
        SCOPED_TRACE(first.size());
        SocketPair pair;
        CPairStream stream(pair.ours);
        std::vector<unsigned char> both = first;
        both.insert(both.end(), next.begin(), next.end());
        std::thread sending([&] { WriteRaw(pair.theirs, both); });
        CNetMessage message;
        stream >> message;
        sending.join();
        EXPECT_EQ(next, Waiting(stream.sock));
    }
}

// The stream's local part made in a child process whose host name, in a
// UTS namespace of its own, is name: "localName localAddress", or "" when
// no namespace could be made.
std::string LocalPartUnderHostName(const std::string& name)
{
    return TextFromChild([&] {
        if (unshare(CLONE_NEWUTS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0)
            _exit(3);
        if (sethostname(name.data(), name.size()) != 0)
            _exit(4);
        CPairStream stream(-1);
        return stream.localName + " " + stream.localAddress;
    });
}

TEST(NetStream, LocalAddressIsTheResolversFirstAnswer)
{
    CPairStream stream(-1);
    EXPECT_FALSE(stream.stop);
    EXPECT_EQ("", stream.peer);
    char name[1024] = {};
    ASSERT_EQ(0, gethostname(name, sizeof name - 1));
    EXPECT_EQ(name, stream.localName);
    // This machine's name may not resolve; the stream then shows loopback.
    std::string resolved = "127.0.0.1";
    const hostent* host = gethostbyname(name);
    if (host != nullptr && host->h_addrtype == AF_INET && host->h_addr_list[0] != nullptr) {
        in_addr first;
        std::memcpy(&first, host->h_addr_list[0], sizeof first);
        resolved = inet_ntoa(first);
    }
    EXPECT_EQ(resolved, stream.localAddress);

    // This machine's name may well resolve to 127.0.0.1 itself: a numeric
    // host name is answered with an address that differs from it.
    const std::string part = LocalPartUnderHostName("127.45.67.89");
    if (part.empty())
        GTEST_SKIP() << "no UTS namespace to rename the host in";
    EXPECT_EQ("127.45.67.89 127.45.67.89", part);
}

}  // namespace
