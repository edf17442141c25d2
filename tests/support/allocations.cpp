#include "tests/support/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<bool> failing{false};
pthread_t failingThread;  // written before failing is set

// Each block starts with its size, in a header that keeps the alignment
// malloc gives.
constexpr size_t HEADER = alignof(std::max_align_t);

bool Refused()
{
    return failing.load(std::memory_order_acquire) && pthread_equal(pthread_self(), failingThread);
}

void* AllocateOrNull(size_t size)
{
    if (Refused())
        return nullptr;
    char* block = static_cast<char*>(std::malloc(HEADER + size));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    liveBytes += size;
    return block + HEADER;
}

void* Allocate(size_t size)
{
    void* p = AllocateOrNull(size);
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

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
