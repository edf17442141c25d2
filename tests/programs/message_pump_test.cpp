// Applying what the receiving thread queued, as the pump on the GLUT thread does.
#include <gtest/gtest.h>

#include "chess/pieces.h"
#include "net/net_message.h"
#include "programs/message_pump.h"

namespace {

// Columns and rows count from 0, so (4, 1) to (4, 3) is e2 to e4.
CNetMessage MoveMessage(int fromColumn, int fromRow, int toColumn, int toRow)
{
    CMove move(SquareCode(fromColumn, fromRow), SquareCode(toColumn, toRow));
    return CNetMessage(MSG_MOVE, 2, &move);
}

TEST(MessagePump, AppliesEveryQueuedMessageInOrder)
{
    CMessageQueue queue;
    CBoard board;
    queue.Push(MoveMessage(4, 1, 4, 3));
    queue.Push(MoveMessage(4, 6, 4, 4));
    bool redraw = false;
    std::string failure;
    EXPECT_FALSE(ApplyQueuedMessages(queue, board, redraw, failure));
    EXPECT_TRUE(redraw);
    EXPECT_EQ(board.squares[4][3]->GetKind(), KIND_PAWN);
    EXPECT_EQ(board.squares[4][4]->colour, COLOUR_BLACK);
    EXPECT_EQ(board.turn, COLOUR_WHITE);  // flipped twice

    // Nothing queued: nothing to redraw.
    EXPECT_FALSE(ApplyQueuedMessages(queue, board, redraw, failure));
    // redraw was still true from the first call, so the pump must clear it itself.
    EXPECT_FALSE(redraw);
}

TEST(MessagePump, PromotionKindChangesTheBoardWithoutRedraw)
{
    CMessageQueue queue;
    CBoard board;
    // The kind travels in the last of the four bytes.
    const unsigned char knight[4] = {0, 0, 0, KIND_KNIGHT};
    queue.Push(CNetMessage(MSG_PROMOTION, 4, knight));
    // Starts true so that the check below proves the call clears it.
    bool redraw = true;
    std::string failure;
    EXPECT_FALSE(ApplyQueuedMessages(queue, board, redraw, failure));
    EXPECT_FALSE(redraw);
    EXPECT_EQ(board.promotion, KIND_KNIGHT);
    EXPECT_EQ(board.turn, COLOUR_WHITE);
}

// The knight's move g1 to f3 is queued ahead of the failure. The call returns true for the
// failure, yet redraw must be set as well, or the move already on the board would not be shown.
TEST(MessagePump, MovesBeforeAFailureAreAppliedAndTheFailureIsReported)
{
    CMessageQueue queue;
    CBoard board;
    queue.Push(MoveMessage(6, 0, 5, 2));
    queue.PushFailure("Connection lost.");
    bool redraw = false;
    std::string failure;
    EXPECT_TRUE(ApplyQueuedMessages(queue, board, redraw, failure));
    EXPECT_EQ(failure, "Connection lost.");
    EXPECT_TRUE(redraw);
    EXPECT_EQ(board.squares[5][2]->GetKind(), KIND_KNIGHT);
}

}  // namespace
