/*
 * Replaces the plain and nothrow forms of global operator new and delete, routing them through
 * AllocateOrNull and Free, which keep a running total of the bytes asked for. Each such allocation
 * first asks Refused, which reads the switches that the control functions set. A refusal comes
 * back as null: the nothrow forms pass it on, and Allocate turns it into std::bad_alloc.
 */
#include "tests/support/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<bool> failing{false};
pthread_t failingThread;  // written before failing is set
std::atomic<long> nothrowGrant{-1};
std::atomic<bool> plainFails{false};

// Each block starts with its size, in a header that keeps the alignment
// malloc gives.
constexpr size_t HEADER = alignof(std::max_align_t);

// Takes one nothrow allocation from the grant; false when none is left.
bool TakeFromGrant()
{
    // A failed exchange reloads grant, so two threads cannot both take the last unit. With a grant
    // of 1 the first caller gets true and the next finds 0 and gets false; -1 skips the loop and
    // is never used up.
    long grant = nothrowGrant.load();
    while (grant > 0 && !nothrowGrant.compare_exchange_weak(grant, grant - 1)) {
    }
    return grant != 0;
}

bool Refused(bool nothrow)
{
    // The acquire load pairs with the release store in FailAllocationsOn, so a thread that sees
    // failing set also sees failingThread. Refusing here first leaves the grant untouched.
    if (failing.load(std::memory_order_acquire) && pthread_equal(pthread_self(), failingThread))
        return true;
    return nothrow ? !TakeFromGrant() : plainFails.load();
}

void* AllocateOrNull(size_t size, bool nothrow)
{
    if (Refused(nothrow))
        return nullptr;
    // Memory has to come from malloc, since operator new would lead back into this function.
    char* block = static_cast<char*>(std::malloc(HEADER + size));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    liveBytes += size;
    return block + HEADER;
}

void* Allocate(size_t size)
{
    void* p = AllocateOrNull(size, false);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void Free(void* p)
{
    if (p == nullptr)
        return;
    char* block = static_cast<char*>(p) - HEADER;
    liveBytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

}  // namespace

size_t LiveBytes() { return liveBytes.load(); }

void FailAllocationsOn(pthread_t thread)
{
    failingThread = thread;
    failing.store(true, std::memory_order_release);
}

void StopFailingAllocations() { failing = false; }

void GrantNothrowAllocations(long count) { nothrowGrant = count; }

void FailPlainAllocations(bool fail) { plainFails = fail; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, true);
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
