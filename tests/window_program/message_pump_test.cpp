// Applying what the receiving thread queued, as the pump on the GLUT thread does.
#include <memory>

#include <gtest/gtest.h>

#include "chess/pieces.h"
#include "net/net_message.h"
#include "window_program/message_pump.h"

namespace {

// Columns and rows count from 0, so (4, 1) to (4, 3) is e2 to e4. The payload is the move's two
// bytes, the square left and then the square reached.
CReceivedMessage MoveMessage(int fromColumn, int fromRow, int toColumn, int toRow)
{
    CMove move(SquareCode(fromColumn, fromRow), SquareCode(toColumn, toRow));
    return ReceivedMessageOf(CNetMessage(MSG_MOVE, 2, &move));
}

// Takes what queue holds and applies it to board; returns whether to redraw.
bool TakeAndApply(CMessageQueue& queue, CBoard& board, CTakenMessages& taken)
{
    // The first test passes the same taken twice, so this call has to replace what an earlier one
    // left there, or old moves would be applied again.
    queue.TakeAll(taken);
    return ApplyTakenMessages(taken, board);
}

TEST(MessagePump, AppliesEveryQueuedMessageInOrder)
{
    CMessageQueue queue;
    CBoard board;
    std::unique_ptr<CTakenMessages> taken(new CTakenMessages);
    queue.Push(MoveMessage(4, 1, 4, 3));
    // Black's reply, e7 to e5.
    queue.Push(MoveMessage(4, 6, 4, 4));
    EXPECT_TRUE(TakeAndApply(queue, board, *taken));
    EXPECT_EQ(taken->failure.kind, CReceiveFailure::Kind::kNone);
    EXPECT_EQ(board.squares[4][3]->GetKind(), KIND_PAWN);
    EXPECT_EQ(board.squares[4][4]->colour, COLOUR_BLACK);
    EXPECT_EQ(board.turn, COLOUR_WHITE);  // flipped twice

    // Nothing queued: nothing to redraw.
    EXPECT_FALSE(TakeAndApply(queue, board, *taken));
}

TEST(MessagePump, PromotionKindChangesTheBoardWithoutRedraw)
{
    CMessageQueue queue;
    CBoard board;
    std::unique_ptr<CTakenMessages> taken(new CTakenMessages);
    // The kind travels as a four-byte number, highest byte first, so it sits in the last byte.
    const unsigned char knight[4] = {0, 0, 0, KIND_KNIGHT};
    queue.Push(ReceivedMessageOf(CNetMessage(MSG_PROMOTION, 4, knight)));
    EXPECT_FALSE(TakeAndApply(queue, board, *taken));
    EXPECT_EQ(board.promotion, KIND_KNIGHT);
    EXPECT_EQ(board.turn, COLOUR_WHITE);
}

// A failure queued behind a move must not discard it. The return value tells only whether to
// redraw; the failure is read from taken.
TEST(MessagePump, MovesBeforeAFailureAreAppliedAndTheFailureIsReported)
{
    CMessageQueue queue;
    CBoard board;
    std::unique_ptr<CTakenMessages> taken(new CTakenMessages);
    // The knight goes from g1 to f3.
    queue.Push(MoveMessage(6, 0, 5, 2));
    queue.PushFailure("Connection lost.");
    EXPECT_TRUE(TakeAndApply(queue, board, *taken));
    EXPECT_EQ(taken->failure.kind, CReceiveFailure::Kind::kNetwork);
    EXPECT_STREQ(taken->failure.text, "Connection lost.");
    EXPECT_EQ(board.squares[5][2]->GetKind(), KIND_KNIGHT);
}

}  // namespace
