// Running out of memory: the allocations that the model makes with
// new (std::nothrow) fail on demand here, and every failure must end the
// process with the one message and status 1, or throw where a caller
// handles it. Every allocation of this program goes through the functions
// below so that new and delete stay paired under the sanitizers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "chess/board.h"
#include "chess/pieces.h"

namespace {

// Number of nothrow allocations still granted; negative means no limit.
std::atomic<long> nothrowBudget{-1};
// When set, plain new fails as well: memory has run out for everybody.
std::atomic<bool> plainNewFails{false};

void* Allocate(std::size_t size)
{
    void* p = plainNewFails ? nullptr : std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* AllocateOrNull(std::size_t size)
{
    long budget = nothrowBudget.load();
    if (budget == 0)
        return nullptr;
    if (budget > 0)
        nothrowBudget = budget - 1;
    return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

const char* const kMessage = "^Not sufficient memory\\.\n$";

class OutOfMemory : public testing::Test {
protected:
    void TearDown() override { nothrowBudget = -1; }
};

TEST_F(OutOfMemory, DuringSetUp)
{
    for (long budget : {0L, 20L, 63L}) {
        SCOPED_TRACE(budget);
        EXPECT_EXIT({
            nothrowBudget = budget;
            CBoard board;
        }, testing::ExitedWithCode(1), kMessage);
    }
}

TEST_F(OutOfMemory, DuringCopyAndAssignment)
{
    const CBoard source;
    EXPECT_EXIT({
        nothrowBudget = 40;
        CBoard copy(source);
    }, testing::ExitedWithCode(1), kMessage);
    CBoard target;
    EXPECT_EXIT({
        nothrowBudget = 10;
        target = source;
    }, testing::ExitedWithCode(1), kMessage);
}

TEST_F(OutOfMemory, DuringApplyMove)
{
    CBoard board;
    EXPECT_EXIT({
        nothrowBudget = 0;
        board.ApplyMove(CMove(SquareCode(4, 1), SquareCode(4, 3)));
    }, testing::ExitedWithCode(1), kMessage);
}

TEST_F(OutOfMemory, DuringPromotionAndEnPassant)
{
    CBoard board;
    for (const CMove& m : {CMove(0x14, 0x34), CMove(0x34, 0x44), CMove(0x63, 0x43)})
        board.ApplyMove(m);  // e4, e5, and d5 beside it
    EXPECT_EXIT({
        nothrowBudget = 0;
        board.ApplyMove(CMove(0x44, 0x53));  // en passant: a new empty square first
    }, testing::ExitedWithCode(1), kMessage);
    board.ApplyMove(CMove(0x16, 0x66));  // a white pawn jumps to row 6
    EXPECT_EXIT({
        nothrowBudget = 0;
        board.ApplyMove(CMove(0x66, 0x75));  // promotion: the new piece first
    }, testing::ExitedWithCode(1), kMessage);
}

TEST_F(OutOfMemory, DuringTheTrialOfIsValidMove)
{
    const CBoard board;
    EXPECT_EXIT({
        nothrowBudget = 5;
        board.squares[4][1]->IsValidMove(CMove(0x14, 0x34));
    }, testing::ExitedWithCode(1), kMessage);
}

// With no memory at all, even the exception's text cannot be made: the
// message must still come out, with status 1 rather than an abort.
TEST_F(OutOfMemory, WhenNothingCanBeAllocated)
{
    EXPECT_EXIT({
        nothrowBudget = 0;
        plainNewFails = true;
        CBoard board;
    }, testing::ExitedWithCode(1), kMessage);
    CBoard board;
    EXPECT_EXIT({
        nothrowBudget = 0;
        plainNewFails = true;
        board.ApplyMove(CMove(SquareCode(4, 1), SquareCode(4, 3)));
    }, testing::ExitedWithCode(1), kMessage);
}

TEST_F(OutOfMemory, CloneThrowsForItsCaller)
{
    const CBoard board;
    nothrowBudget = 0;
    try {
        delete board.squares[3][0]->Clone(nullptr);
        ADD_FAILURE() << "no CFatalError";
    } catch (const CFatalError& error) {
        EXPECT_EQ(error.GetMessage(), "Not sufficient memory.\n");
    }
}

}  // namespace
