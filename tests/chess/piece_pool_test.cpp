#include "chess/piece_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <thread>

#include "chess/board.h"
#include "chess/pieces.h"
#include "sanitizer/address_sanitizer.h"
#include "tests/chess/position.h"

#if ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

void Play(CBoard& board, std::initializer_list<const char*> moves)
{
    for (const char* move : moves)
        board.ApplyMove(Mv(move));
}

// Asks every piece of the board about every square.
void AskEveryMove(const CBoard& board)
{
    for (int from = 0; from < 64; ++from)
        for (int to = 0; to < 64; ++to)
            board.squares[from % 8][from / 8]->IsValidMove(
                CMove(SquareCode(from % 8, from / 8), SquareCode(to % 8, to / 8)));
}

struct PoolCase {
    const char* name;
    void (*run)();
};

const PoolCase GIVE_BACK_CASES[] = {
    {"new board", [] { CBoard board; }},
    {"copy",
     [] {
         const CBoard board;
         CBoard copy(board);
     }},
    {"assignment",
     [] {
         CBoard source, target;
         Play(source, {"e2e4", "d7d5", "e4d5"});
         target = source;
         CBoard& same = target;
         target = same;
     }},
    {"capture",
     [] {
         CBoard board;
         Play(board, {"e2e4", "d7d5", "e4d5", "d8d5"});
     }},
    {"en passant",
     [] {
         CBoard board;
         Play(board, {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6"});
     }},
    {"castling",
     [] {
         CBoard board = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
         Play(board, {"e1g1", "e8c8"});
     }},
    {"promotion to each kind, with and without capture",
     [] {
         for (int kind = KIND_PAWN; kind <= KIND_EMPTY; ++kind) {
             CBoard board = FromFen("1n5k/P7/8/8/8/8/p7/1N5K w - -");
             board.promotion = kind;
             Play(board, {"a7a8", "a2b1"});
         }
     }},
    {"legality tests",
     [] {
         AskEveryMove(CBoard());
         AskEveryMove(FromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"));
         AskEveryMove(FromFen("8/P6k/8/2pP4/8/8/8/K7 w - c6"));
     }},
    {"detached clone",
     [] {
         const CBoard board;
         delete board.squares[4][0]->Clone(nullptr);
     }},
};

// A piece that is never deleted keeps its block in the pool, where
// LeakSanitizer cannot tell it from a free one: the count stands in for it.
TEST(PiecePool, EveryOperationGivesBackTheBlocksItTakes)
{
    for (const PoolCase& c : GIVE_BACK_CASES) {
        SCOPED_TRACE(c.name);
        const std::size_t before = PieceBlocksInUse();
        c.run();
        EXPECT_EQ(PieceBlocksInUse(), before);
    }
}

TEST(PiecePool, ABoardHoldsOneBlockPerSquare)
{
    const std::size_t before = PieceBlocksInUse();
    CBoard board;
    EXPECT_EQ(PieceBlocksInUse(), before + 64);
    CBoard copy(board);
    copy.ApplyMove(Mv("e2e4"));
    EXPECT_EQ(PieceBlocksInUse(), before + 128);
}

#if ADDRESS_SANITIZER
// Several of each, since a stale copy of the last pointer left in a register
// or on the stack may keep one of them from being found.
__attribute__((noinline)) void LeakPieces()
{
    const CBoard board;
    for (int i = 0; i < 4; ++i) {
        CBasePiece* volatile held = board.squares[3][0]->Clone(nullptr);
        (void)held;
    }
}

__attribute__((noinline)) void LeakBoards()
{
    for (int i = 0; i < 4; ++i) {
        CBoard* volatile board = new CBoard;
        (void)board;
    }
}

__attribute__((noinline)) void MakeAndDestroyBoards()
{
    CBoard board;
    CBoard copy(board);
    copy.ApplyMove(Mv("e2e4"));
    std::thread([] { CBoard other; }).join();
}

// The pool must not hide from LeakSanitizer a piece, or a board, that is
// never deleted, nor make it report the blocks it keeps. (_Exit skips the
// check at exit, which would change the status.)
TEST(PiecePool, LeakSanitizerStillSeesLeakedPiecesAndBoards)
{
    EXPECT_EXIT(
        {
            MakeAndDestroyBoards();
            std::_Exit(__lsan_do_recoverable_leak_check());
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            LeakPieces();
            std::_Exit(__lsan_do_recoverable_leak_check() ? 3 : 0);
        },
        testing::ExitedWithCode(3), "LeakSanitizer: detected memory leaks");
    EXPECT_EXIT(
        {
            LeakBoards();
            std::_Exit(__lsan_do_recoverable_leak_check() ? 3 : 0);
        },
        testing::ExitedWithCode(3), "LeakSanitizer: detected memory leaks");
}

// Free blocks are poisoned, so a deleted piece that is still used is
// reported although the pool keeps its memory.
TEST(PiecePool, APieceUsedAfterItsDeletionIsReported)
{
    EXPECT_DEATH(
        {
            CBasePiece* piece = new CPawn(nullptr, 3, 3, COLOUR_WHITE);
            CBasePiece* volatile dangling = piece;
            delete piece;
            std::printf("%d\n", dangling->colour);
        },
        "use-after-poison");
}
#endif

}  // namespace
