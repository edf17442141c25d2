/*
 * Checks the way from bytes on a socket to a changed board in stages, each with its own tests.
 * ReceiverThread reads frames, ReceivedMessageOf trims each message to the bytes its type uses,
 * CMessageQueue carries the result to the taking side, and ApplyMessage or ApplyReceived changes a
 * CBoard. The ApplyMessage and queue tests run on one thread with hand-made messages. The
 * ReceiverThread tests run the real thread through ReceiverRun, whose taken member is filled only
 * at Join, so they join before looking at it.
 */
#include "net/receiver.h"

#include <sys/socket.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chess/pieces.h"
#include "net/net_stream.h"
#include "tests/net/net_test_util.h"
#include "tests/net/receiver_run.h"
#include "tests/support/message_of.h"

namespace {

// Everything a message can change on a board.
std::string Snapshot(const CBoard& board)
{
    std::ostringstream text;
    text << board << "turn " << board.turn << " promotion " << board.promotion;
    return text.str();
}

// The first index is the file and the second the rank, so the e-pawn starts at (4, 1). An empty
// square holds an object of KIND_EMPTY, hence no null test.
int KindAt(const CBoard& board, int x, int y) { return board.squares[x][y]->GetKind(); }

TEST(ApplyMessage, MoveIsCarriedOutUncheckedAndFlipsTurn)
{
    CBoard board;
    // White's e-pawn two squares forward.
    EXPECT_TRUE(ApplyMessage(MessageOf(MSG_MOVE, {SquareCode(4, 1), SquareCode(4, 3)}), board));
    EXPECT_EQ(KIND_PAWN, KindAt(board, 4, 3));
    EXPECT_EQ(KIND_EMPTY, KindAt(board, 4, 1));
    EXPECT_EQ(1, board.turn);

    // Not legal (the rook jumps its own pawn) and white's piece on black's
    // turn: carried out all the same; extra payload bytes are ignored.
    EXPECT_TRUE(
        ApplyMessage(MessageOf(MSG_MOVE, {SquareCode(0, 0), SquareCode(0, 5), 0x77}), board));
    EXPECT_EQ(KIND_CASTLE, KindAt(board, 0, 5));
    EXPECT_EQ(KIND_EMPTY, KindAt(board, 0, 0));
    EXPECT_EQ(0, board.turn);

    board.turn = 5;  // any value other than 0 becomes 0
    EXPECT_TRUE(ApplyMessage(MessageOf(MSG_MOVE, {SquareCode(6, 0), SquareCode(5, 2)}), board));
    EXPECT_EQ(0, board.turn);
    EXPECT_EQ(4, board.promotion);
}

TEST(ApplyMessage, PromotionIsReadBigEndianWithoutRangeTest)
{
    CBoard board;
    const std::string before = Snapshot(board);
    // The result tells whether a move was carried out, not whether the message was accepted: a
    // promotion changes the board and still gives false.
    EXPECT_FALSE(ApplyMessage(MessageOf(MSG_PROMOTION, {0, 0, 0, KIND_KNIGHT}), board));
    EXPECT_EQ(KIND_KNIGHT, board.promotion);
    EXPECT_FALSE(ApplyMessage(MessageOf(MSG_PROMOTION, {0x81, 0x02, 0x03, 0x04, 0xFF}), board));
    // The top bit of 0x81 makes this negative, -2130574716 as an int32_t: the four bytes are
    // stored as they come, and the fifth, 0xFF, is ignored.
    EXPECT_EQ((int32_t)0x81020304u, board.promotion);
    // A new board starts with promotion 4, so after putting it back the snapshots match only if
    // squares and turn were left alone.
    board.promotion = 4;
    EXPECT_EQ(before, Snapshot(board));  // nothing else changed, turn included
}

TEST(ApplyMessage, ShortAndUnknownMessagesChangeNothing)
{
    // A move needs two payload bytes and a promotion four; the short cases have one too few or
    // none. The unknown types carry the squares of a valid move, so the type alone must be what
    // stops them.
    const struct {
        const char* name;
        CNetMessage message;
    } cases[] = {
        {"move without payload", CNetMessage(MSG_MOVE, 0, nullptr)},
        {"move of one byte", MessageOf(MSG_MOVE, {SquareCode(4, 1)})},
        {"promotion of three bytes", MessageOf(MSG_PROMOTION, {0, 0, 1})},
        {"promotion without payload", CNetMessage(MSG_PROMOTION, 0, nullptr)},
        {"type 0", MessageOf(0, {SquareCode(4, 1), SquareCode(4, 3)})},
        {"type 3", MessageOf(3, {SquareCode(4, 1), SquareCode(4, 3), 0, 1})},
        {"type 0x100 (1 in the wrong byte)",
         MessageOf(0x100, {SquareCode(4, 1), SquareCode(4, 3)})},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        CBoard board;
        const std::string before = Snapshot(board);
        EXPECT_FALSE(ApplyMessage(entry.message, board));
        EXPECT_EQ(before, Snapshot(board));
    }
}

// Only the first length bytes of payload count; as a vector, length and contents are compared
// together.
std::vector<unsigned char> Payload(const CReceivedMessage& message)
{
    return std::vector<unsigned char>(message.payload, message.payload + message.length);
}

CReceivedMessage Received(uint32_t type, const std::vector<unsigned char>& payload)
{
    return ReceivedMessageOf(MessageOf(type, payload));
}

TEST(MessageQueue, HandsOverCopiesInOrderAndKeepsTheFailure)
{
    CMessageQueue queue;
    std::unique_ptr<CTakenMessages> taken(new CTakenMessages);
    taken->count = 7;  // replaced, not added to
    // Taking from an empty queue returns at once with nothing instead of waiting for a message.
    queue.TakeAll(*taken);
    EXPECT_EQ(0u, taken->count);
    EXPECT_EQ(CReceiveFailure::Kind::kNone, taken->failure.kind);
    EXPECT_STREQ("", taken->failure.text);

    CReceivedMessage received = Received(MSG_MOVE, {1, 2});
    queue.Push(received);
    received = Received(MSG_PROMOTION, {0, 0, 0, 2});  // the queue kept a copy
    queue.Push(received);
    queue.TakeAll(*taken);
    ASSERT_EQ(2u, taken->count);
    EXPECT_EQ((uint32_t)MSG_MOVE, taken->messages[0].type);
    EXPECT_EQ((std::vector<unsigned char>{1, 2}), Payload(taken->messages[0]));
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 2}), Payload(taken->messages[1]));

    queue.Push(received);
    queue.PushFailure("Connection lost.");
    queue.TakeAll(*taken);
    EXPECT_EQ(1u, taken->count);  // messages that came before the failure
    EXPECT_EQ(CReceiveFailure::Kind::kNetwork, taken->failure.kind);
    EXPECT_STREQ("Connection lost.", taken->failure.text);
    // Messages are handed over once, but the failure stays in the queue, so a later take still
    // learns that receiving has ended.
    queue.TakeAll(*taken);
    EXPECT_EQ(0u, taken->count);
    EXPECT_EQ(CReceiveFailure::Kind::kNetwork, taken->failure.kind);  // reported again
}

TEST(ReceivedMessageOf, KeepsOnlyThePayloadBytesEachTypeUses)
{
    // At most two bytes are kept for a move, four for a promotion and none for other types. A
    // short payload keeps its short length, so it is still refused when applied.
    const struct {
        const char* name;
        CNetMessage whole;
        std::vector<unsigned char> kept;
    } cases[] = {
        {"move with extra bytes", MessageOf(MSG_MOVE, {1, 2, 3, 4, 5}), {1, 2}},
        {"move of 64 KiB",
         MessageOf(MSG_MOVE, std::vector<unsigned char>(MAX_KEPT_PAYLOAD, 7)),
         {7, 7}},
        {"short move", MessageOf(MSG_MOVE, {1}), {1}},
        {"move without payload", CNetMessage(MSG_MOVE, 0, nullptr), {}},
        {"promotion with extra bytes", MessageOf(MSG_PROMOTION, {0, 0, 0, 3, 9}), {0, 0, 0, 3}},
        {"short promotion", MessageOf(MSG_PROMOTION, {0, 0}), {0, 0}},
        {"other type", MessageOf(5, {1, 2, 3, 4, 5, 6}), {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const CReceivedMessage received = ReceivedMessageOf(entry.whole);
        EXPECT_EQ(entry.whole.GetType(), received.type);
        EXPECT_EQ(entry.kept, Payload(received));
        // What is kept applies exactly as the whole message does, and the
        // queue hands it over unchanged.
        CMessageQueue queue;
        queue.Push(received);
        std::unique_ptr<CTakenMessages> taken(new CTakenMessages);
        queue.TakeAll(*taken);
        ASSERT_EQ(1u, taken->count);
        EXPECT_EQ(entry.kept, Payload(taken->messages[0]));
        CBoard whole;
        CBoard kept;
        EXPECT_EQ(ApplyMessage(entry.whole, whole), ApplyReceived(taken->messages[0], kept));
        EXPECT_EQ(Snapshot(whole), Snapshot(kept));
    }
}

TEST(MessageQueue, FailureIsKeptInFixedStorage)
{
    CMessageQueue queue;
    queue.PushFailure(std::string(400, 'x'));  // longer than the storage
    std::unique_ptr<CTakenMessages> taken(new CTakenMessages);
    queue.TakeAll(*taken);
    EXPECT_EQ(CReceiveFailure::Kind::kNetwork, taken->failure.kind);
    // The 400 characters are cut to MAX_FAILURE_TEXT. The comparison reads text up to its
    // terminator, so that must be in place too.
    EXPECT_EQ(std::string(MAX_FAILURE_TEXT, 'x'), taken->failure.text);

    CMessageQueue starved;
    starved.PushOutOfMemory();
    // The same taken object still holds the long text from above, which this take must replace
    // with an empty one.
    starved.TakeAll(*taken);
    EXPECT_EQ(CReceiveFailure::Kind::kOutOfMemory, taken->failure.kind);
    EXPECT_STREQ("", taken->failure.text);
    EXPECT_EQ(0u, taken->count);
}

// Counts the wake-ups asked for; the queue's own lock must be free then.
struct WakeCounter {
    // The hook is a plain function that gets its counter back through context. The counts are not
    // synchronized, so pushes must come from the test's own thread.
    static void Hook(void* context)
    {
        WakeCounter& counter = *static_cast<WakeCounter*>(context);
        ++counter.calls;
        counter.queuedAtCall = counter.queue->Queued();  // would deadlock under the lock
    }
    // Stays the first member: WakeCounter counter{&queue} fills it by position and leaves the
    // counts at 0.
    CMessageQueue* queue;
    int calls = 0;
    size_t queuedAtCall = 0;
};

TEST(MessageQueue, AsksForOneWakeUpUntilTheTakerHasTaken)
{
    CMessageQueue queue;
    WakeCounter counter{&queue};
    queue.SetWakeHook(WakeCounter::Hook, &counter);
    std::unique_ptr<CTakenMessages> taken(new CTakenMessages);

    queue.Push(Received(MSG_MOVE, {1, 2}));
    EXPECT_EQ(1, counter.calls);
    EXPECT_EQ(1u, counter.queuedAtCall);  // called once the message is in
    queue.Push(Received(MSG_MOVE, {3, 4}));
    EXPECT_EQ(1, counter.calls);  // the first wake-up covers it

    queue.TakeAll(*taken);
    queue.TakeAll(*taken);  // nothing new: no wake-up owed
    EXPECT_EQ(1, counter.calls);
    // The take above ended the first wake-up's cover, so this push asks again and calls goes from
    // 1 to 2.
    queue.PushFailure("Connection lost.");  // a failure wakes as a message does
    EXPECT_EQ(2, counter.calls);

    CMessageQueue starved;
    WakeCounter starvedCounter{&starved};
    starved.SetWakeHook(WakeCounter::Hook, &starvedCounter);
    starved.PushOutOfMemory();
    EXPECT_EQ(1, starvedCounter.calls);
}

TEST(ReceiverThread, PushesGameMessagesInOrderThenTheFailure)
{
    SocketPair pair;
    std::vector<unsigned char> bytes;
    // The unknown types sit between game messages, so each payload must be read past exactly, even
    // the 70000 bytes of type 7; otherwise the next header would be read from the wrong place.
    for (const auto& frame :
         {Frame(MSG_MOVE, {SquareCode(4, 1), SquareCode(4, 3)}), Frame(3, {1, 2, 3, 4, 5}),
          Frame(0, {}), Frame(MSG_PROMOTION, {0, 0, 0, KIND_CASTLE}),
          Frame(7, std::vector<unsigned char>(70000, 1)),
          Frame(MSG_MOVE, {SquareCode(4, 6), SquareCode(4, 4)})})
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    // More than a socket buffer holds: written while the thread reads.
    std::thread peer([&] {
        WriteRaw(pair.theirs, bytes);
        // Closing after the last frame ends the stream, which the thread reports as its failure
        // and then stops; without it Join would wait forever.
        pair.CloseTheirs();
    });
    ReceiverRun run(pair.ours, false);
    run.Join();
    peer.join();

    const CTakenMessages& taken = *run.taken;
    ASSERT_EQ(3u, taken.count);  // the unknown types were dropped
    EXPECT_EQ(1u, taken.messages[0].type);
    EXPECT_EQ(2u, taken.messages[1].type);
    EXPECT_EQ((std::vector<unsigned char>{SquareCode(4, 6), SquareCode(4, 4)}),
              Payload(taken.messages[2]));
    EXPECT_EQ(CReceiveFailure::Kind::kNetwork, taken.failure.kind);
    EXPECT_STREQ("Connection lost.", taken.failure.text);

    // Applied in order on the board side: one move each way, turn is back.
    CBoard board;
    // The turn goes 0, 1, 1, 0: the promotion in the middle does not flip it.
    for (size_t i = 0; i < taken.count; ++i)
        ApplyReceived(taken.messages[i], board);
    EXPECT_EQ(0, board.turn);
    EXPECT_EQ(KIND_CASTLE, board.promotion);
    EXPECT_EQ(KIND_PAWN, KindAt(board, 4, 4));
}

TEST(ReceiverThread, ReadFailureIsPushedWithItsText)
{
    // Reading a socket that was never connected fails with an error, unlike a peer that closes, so
    // the text carries the system's reason. The run's stream closes the descriptor.
    const int unconnected = socket(AF_INET, SOCK_STREAM, 0);
    ReceiverRun run(unconnected, false);
    run.Join();
    EXPECT_EQ(0u, run.taken->count);
    EXPECT_EQ(CReceiveFailure::Kind::kNetwork, run.taken->failure.kind);
    EXPECT_STREQ("Unable to receive correctly: Transport endpoint is not connected",
                 run.taken->failure.text);
}

TEST(ReceiverThread, StopSetBeforehandReadsNothing)
{
    SocketPair pair;
    WriteRaw(pair.theirs, Frame(MSG_MOVE, {1, 2}));
    // The run's stream closes the descriptor it is given, so it gets a duplicate. Both refer to
    // the same socket, and anything the thread read would be missing from pair.ours below.
    ReceiverRun run(dup(pair.ours), true);
    run.Join();
    EXPECT_EQ(0u, run.taken->count);
    // Being stopped is not a failure, so none is queued.
    EXPECT_EQ(CReceiveFailure::Kind::kNone, run.taken->failure.kind);
    // Ten bytes are the whole frame: eight of header and two of payload.
    EXPECT_EQ(Frame(MSG_MOVE, {1, 2}), ReadRaw(pair.ours, 10));  // still unread
    // SocketPair closes only theirs, and here no stream has taken over ours.
    close(pair.ours);
}

}  // namespace
