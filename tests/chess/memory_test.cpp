// Running out of memory: the allocations that the model makes with
// new (std::nothrow) fail on demand here, and every failure must end the
// process with the one message and status 1, or throw where a caller
// handles it. Every allocation of this program goes through the test
// allocator (tests/support/allocations.h), so new and delete stay paired
// under the sanitizers.
//
// Pieces live in the piece pool, which asks for memory (a slab of blocks,
// with new (std::nothrow)) only when it has no free block left. A test
// therefore first takes every free block from the pool (CDrainedPool) and
// gives a chosen number back: the piece after those is where memory is
// really requested, and where the failure is injected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "chess/board.h"
#include "chess/pieces.h"
#include "tests/support/allocations.h"

namespace {

const char* const MESSAGE = "^Not sufficient memory\\.\n$";

// Holds every free block of the piece pool but `spare`, and grants no more
// nothrow allocations: the piece after the spare blocks needs a new slab,
// and its allocation fails. Gives the blocks back when destroyed.
class CDrainedPool {
public:
    explicit CDrainedPool(std::size_t spare)
    {
        std::vector<CBasePiece*> spared;
        for (; spare > 0; --spare)
            spared.push_back(new CEmpty(nullptr, 0, 0));
        GrantNothrowAllocations(0);
        while (CBasePiece* piece = new (std::nothrow) CEmpty(nullptr, 0, 0))
            taken.push_back(piece);
        for (CBasePiece* piece : spared)
            delete piece;
    }
    CDrainedPool(const CDrainedPool&) = delete;
    CDrainedPool& operator=(const CDrainedPool&) = delete;
    ~CDrainedPool()
    {
        for (CBasePiece* piece : taken)
            delete piece;
    }

private:
    std::vector<CBasePiece*> taken;
};

// A pawn in memory of the general allocator: deleting it gives the pool no
// block. A move or an assignment reuses the blocks of the pieces it deletes,
// so it needs new memory only when those pieces did not come from the pool;
// these pawns put such an operation where the pool must grow.
class CForeignPawn : public CPawn {
public:
    using CPawn::CPawn;
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p) { ::operator delete(p); }
};

void PlaceForeignPawn(CBoard& board, int x, int y, int colour)
{
    delete board.squares[x][y];
    board.squares[x][y] = new CForeignPawn(&board, x, y, colour);
}

class OutOfMemory : public testing::Test {
protected:
    void TearDown() override { GrantNothrowAllocations(-1); }
};

// The drained pool grants exactly its spare blocks: 64 build a board, one
// fewer ends the process at the last piece.
TEST_F(OutOfMemory, DuringSetUp)
{
    for (std::size_t spare : {0, 20, 63}) {
        SCOPED_TRACE(spare);
        EXPECT_EXIT(
            {
                CDrainedPool pool(spare);
                CBoard board;
            },
            testing::ExitedWithCode(1), MESSAGE);
    }
    EXPECT_EXIT(
        {
            CDrainedPool pool(64);
            {
                CBoard board;
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, DuringCopyAndAssignment)
{
    const CBoard source;
    EXPECT_EXIT(
        {
            CDrainedPool pool(40);
            CBoard copy(source);
        },
        testing::ExitedWithCode(1), MESSAGE);
    // The assignment deletes the target's pieces before it copies; foreign
    // ones leave their blocks out of the pool.
    CBoard target;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            PlaceForeignPawn(target, x, y, COLOUR_WHITE);
    EXPECT_EXIT(
        {
            CDrainedPool pool(10);
            target = source;
        },
        testing::ExitedWithCode(1), MESSAGE);
}

// A move deletes the piece on its destination, and the new empty square on
// its origin takes that block; so does the empty square left by a pawn taken
// en passant, and the castling exchange allocates nothing. With no memory at
// all, such moves still go through.
TEST_F(OutOfMemory, MovesReuseTheBlocksTheyFree)
{
    EXPECT_EXIT(
        {
            CBoard board;
            CDrainedPool pool(0);
            for (const CMove& m :
                 {CMove(0x14, 0x34), CMove(0x63, 0x43), CMove(0x34, 0x44), CMove(0x65, 0x45),
                  CMove(0x44, 0x55), CMove(0x06, 0x25), CMove(0x05, 0x14), CMove(0x04, 0x06)})
                board.ApplyMove(m);  // e4 d5 e5 f5, e5xf6 en passant, Nf3 Be2, O-O
            std::exit(board.squares[5][0]->GetKind() == KIND_CASTLE ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(OutOfMemory, DuringApplyMove)
{
    CBoard board;
    PlaceForeignPawn(board, 4, 3, COLOUR_BLACK);  // on e4, taken by e2e4
    EXPECT_EXIT(
        {
            CDrainedPool pool(0);
            board.ApplyMove(CMove(SquareCode(4, 1), SquareCode(4, 3)));
        },
        testing::ExitedWithCode(1), MESSAGE);
}

TEST_F(OutOfMemory, DuringPromotionAndEnPassant)
{
    CBoard board;
    for (const CMove& m : {CMove(0x14, 0x34), CMove(0x34, 0x44), CMove(0x63, 0x43)})
        board.ApplyMove(m);  // e4, e5, and d5 beside it
    PlaceForeignPawn(board, 3, 4, COLOUR_BLACK);
    EXPECT_EXIT(
        {
            CDrainedPool pool(0);
            board.ApplyMove(CMove(0x44, 0x53));  // en passant: a new empty square for d5
        },
        testing::ExitedWithCode(1), MESSAGE);
    board.ApplyMove(CMove(0x16, 0x66));  // a white pawn jumps to row 6
    EXPECT_EXIT(
        {
            CDrainedPool pool(0);
            board.ApplyMove(CMove(0x66, 0x75));  // promotion: the new piece first
        },
        testing::ExitedWithCode(1), MESSAGE);
}

TEST_F(OutOfMemory, DuringTheTrialOfIsValidMove)
{
    const CBoard board;
    EXPECT_EXIT(
        {
            CDrainedPool pool(5);
            board.squares[4][1]->IsValidMove(CMove(0x14, 0x34));
        },
        testing::ExitedWithCode(1), MESSAGE);
}

// With no memory at all, even the exception's text cannot be made: the
// message must still come out, with status 1 rather than an abort.
TEST_F(OutOfMemory, WhenNothingCanBeAllocated)
{
    EXPECT_EXIT(
        {
            CDrainedPool pool(0);
            FailPlainAllocations(true);
            CBoard board;
        },
        testing::ExitedWithCode(1), MESSAGE);
    CBoard board;
    board.ApplyMove(CMove(0x16, 0x66));  // a white pawn jumps to row 6
    EXPECT_EXIT(
        {
            CDrainedPool pool(0);
            FailPlainAllocations(true);
            board.ApplyMove(CMove(0x66, 0x75));  // the promoted piece finds no memory
        },
        testing::ExitedWithCode(1), MESSAGE);
}

// The two allocation policies, for an object and for an array: NewOrThrow
// hands the failure to a handler above, NewOrExit ends the process; both
// hand over what they made when memory is there.
TEST_F(OutOfMemory, NewOrThrowThrowsAndNewOrExitEnds)
{
    struct CPair {
        CPair(int a, int b) : first(a), second(b) {}
        int first;
        int second;
    };
    const CPair* pair = NewOrThrow<CPair>(3, 4);
    EXPECT_EQ(pair->first + 10 * pair->second, 43);
    delete pair;
    delete[] NewOrExit<unsigned char[]>(8);

    GrantNothrowAllocations(0);
    for (bool array : {false, true}) {
        SCOPED_TRACE(array ? "array" : "object");
        try {
            if (array)
                NewOrThrow<unsigned char[]>(8);
            else
                NewOrThrow<CPair>(1, 2);
            ADD_FAILURE() << "no CFatalError";
        } catch (const CFatalError& error) {
            EXPECT_EQ(error.GetMessage(), "Not sufficient memory.\n");
        }
        EXPECT_EXIT(array ? (void)NewOrExit<unsigned char[]>(8) : (void)NewOrExit<CPair>(1, 2),
                    testing::ExitedWithCode(1), MESSAGE);
    }
}

TEST_F(OutOfMemory, CloneThrowsForItsCaller)
{
    const CBoard board;
    CDrainedPool pool(0);
    try {
        delete board.squares[3][0]->Clone(nullptr);
        ADD_FAILURE() << "no CFatalError";
    } catch (const CFatalError& error) {
        EXPECT_EQ(error.GetMessage(), "Not sufficient memory.\n");
    }
}

}  // namespace
