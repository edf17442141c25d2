// The receiving thread's memory: bounded however fast the peer sends, and a
// failed allocation on the thread handed over instead of ending the
// process. This program replaces operator new (tests/support) to count the
// bytes in use and to refuse memory to the receiving thread.
#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "net/frame_format.h"
#include "net/net_message.h"
#include "net/receiver.h"
#include "tests/net/net_test_util.h"
#include "tests/net/receiver_run.h"
#include "tests/support/allocations.h"

namespace {

// A move frame carrying the full kept payload, numbered in its first two
// bytes.
std::vector<unsigned char> BigMoveFrame(size_t number)
{
    std::vector<unsigned char> payload(MAX_KEPT_PAYLOAD, 0xAB);
    payload[0] = (unsigned char)(number & 0xFF);
    payload[1] = (unsigned char)(number >> 8);
    return Frame(MSG_MOVE, payload);
}

TEST(ReceiverMemory, FloodOfLargeMovesIsHeldBackAndDeliveredInOrder)
{
    const size_t frames = 3 * CMessageQueue::CAPACITY;
    SocketPair pair;
    // The peer's one frame is made before the count starts, and renumbered
    // in place: what the count then sees is the receiving side's alone.
    std::vector<unsigned char> frame = BigMoveFrame(0);
    const size_t before = LiveBytes();
    ReceiverRun run(pair.ours, false);

    std::atomic<size_t> written{0};
    std::thread peer([&] {
        for (size_t i = 0; i < frames; ++i) {
            frame[FRAME_HEADER_SIZE] = (unsigned char)(i & 0xFF);
            frame[FRAME_HEADER_SIZE + 1] = (unsigned char)(i >> 8);
            WriteRaw(pair.theirs, frame);
            ++written;
        }
        pair.CloseTheirs();
    });

    // Nobody takes anything until the queue is full.
    while (run.Queue().Queued() < CMessageQueue::CAPACITY)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(CMessageQueue::CAPACITY, run.Queue().Queued());
    // The stream's frame reader and the thread's one message hold all the
    // payload memory there is, however many messages wait.
    EXPECT_LT(LiveBytes() - before, 3 * MAX_KEPT_PAYLOAD);
    // The receiving thread has stopped reading: the peer cannot finish.
    EXPECT_LT(written.load(), frames);

    std::vector<CReceivedMessage> taken;
    std::unique_ptr<CTakenMessages> take(new CTakenMessages);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        run.Queue().TakeAll(*take);
        taken.insert(taken.end(), take->messages, take->messages + take->count);
    } while (take->failure.kind == CReceiveFailure::Kind::kNone);
    peer.join();
    run.Join();
    taken.insert(taken.end(), run.taken->messages, run.taken->messages + run.taken->count);

    EXPECT_STREQ("Connection lost.", take->failure.text);
    ASSERT_EQ(frames, taken.size());
    for (size_t i = 0; i < frames; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((uint32_t)MSG_MOVE, taken[i].type);
        ASSERT_EQ(2u, taken[i].length);
        ASSERT_EQ((unsigned char)(i & 0xFF), taken[i].payload[0]);
        ASSERT_EQ((unsigned char)(i >> 8), taken[i].payload[1]);
    }
}

TEST(ReceiverMemory, FailedAllocationOnTheReceivingThreadIsHandedOver)
{
    const struct {
        const char* name;
        std::vector<unsigned char> sent;  // then the peer closes
    } cases[] = {
        // The payload buffer of the stream input.
        {"payload of a move", Frame(MSG_MOVE, {0x14, 0x34})},
        // The text of the exception for the closed connection.
        {"text of the failure", {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SocketPair pair;
        ReceiverRun run(pair.ours, false);
        FailAllocationsOn(run.thread);  // it waits in the read meanwhile
        WriteRaw(pair.theirs, entry.sent);
        pair.CloseTheirs();
        run.Join();
        StopFailingAllocations();
        EXPECT_EQ(CReceiveFailure::Kind::kOutOfMemory, run.taken->failure.kind);
        EXPECT_STREQ("", run.taken->failure.text);
        EXPECT_EQ(0u, run.taken->count);
    }
}

}  // namespace
