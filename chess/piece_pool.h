#ifndef CHESS_PIECE_POOL_H
#define CHESS_PIECE_POOL_H

#include <cstddef>

#include "sanitizer/address_sanitizer.h"

#if ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

// Memory for pieces: blocks of one size kept on free lists, so that copying
// a board (64 pieces) and destroying it make no call to the general-purpose
// allocator. Each thread takes blocks from and gives them back to a cache of
// its own, without locking; the caches trade blocks in batches with a shared
// depot under a mutex, and a thread hands its cache to the depot when it
// ends. A block freed on one thread may be reused by any other.
//
// The pool grows by slabs of blocks made with new (std::nothrow) and never
// returns a slab to the system. That costs nothing lasting: a slab is made
// only when the calling thread's cache and the depot are both empty, so the
// blocks the pool holds are at most the most pieces alive at once, plus the
// bounded number each thread's cache may keep, plus one slab. The slabs stay
// reachable from the pool until the process ends, so no leak is reported;
// under AddressSanitizer every block is a slab of its own (piece_pool.cpp).

// Largest piece the pool serves; pieces.cpp asserts that every class fits.
constexpr std::size_t PIECE_BLOCK_SIZE = 32;
// Alignment of every block.
constexpr std::size_t PIECE_BLOCK_ALIGN = 16;

// A block of PIECE_BLOCK_SIZE bytes; null when a new slab was needed and
// could not be allocated.
inline void* AllocatePieceBlock() noexcept;
// Gives back a block from AllocatePieceBlock; null is ignored.
inline void FreePieceBlock(void* block) noexcept;

// Blocks handed out and not given back. Exact when no other thread that is
// still running holds free blocks in its cache (threads that have ended
// have handed theirs back).
std::size_t PieceBlocksInUse();
// Blocks the pool has obtained from the system, never to give them back.
std::size_t PieceBlocksMade();

// The common paths are inline; the rest is in piece_pool.cpp.
namespace piece_pool_internal {

// Most free blocks a cache keeps; when it is full, a batch goes to the depot.
constexpr std::size_t CACHE_LIMIT = 512;

// The free blocks that one thread alone uses, as a stack of addresses: taking
// one reads no block memory, so allocations in a row do not wait on each
// other. Trivial, so that reaching it costs no initialisation test.
struct Cache {
    std::size_t count;
    bool handsBack;  // the hand-back at thread end is arranged
    void* blocks[CACHE_LIMIT];
};
inline thread_local Cache cache{};

// Fills the empty cache and takes a block from it; null when out of memory.
void* AllocateFromRefill() noexcept;
// Arranges for the cache to go to the depot when the thread ends.
void ArrangeHandBack() noexcept;
// Passes a batch of the full cache's blocks to the depot.
void Spill() noexcept;

// Under AddressSanitizer free blocks are poisoned, so that a piece used
// after its deletion is still reported although its block is not freed.
// There, too, a cache slot is cleared once its block is gone, so that no
// stale pointer keeps a piece, or a board, that is never deleted from being
// reported as a leak.
#if ADDRESS_SANITIZER
inline void Poison(void* block) { ASAN_POISON_MEMORY_REGION(block, PIECE_BLOCK_SIZE); }
inline void Unpoison(void* block) { ASAN_UNPOISON_MEMORY_REGION(block, PIECE_BLOCK_SIZE); }
inline void ClearSlot(void*& slot) { slot = nullptr; }
#else
inline void Poison(void*) {}
inline void Unpoison(void*) {}
inline void ClearSlot(void*&) {}
#endif

}  // namespace piece_pool_internal

inline void* AllocatePieceBlock() noexcept
{
    using namespace piece_pool_internal;
    if (cache.count == 0)
        return AllocateFromRefill();
    void* block = cache.blocks[--cache.count];
    ClearSlot(cache.blocks[cache.count]);
    Unpoison(block);
    return block;
}

inline void FreePieceBlock(void* block) noexcept
{
    using namespace piece_pool_internal;
    if (!block)
        return;
    if (!cache.handsBack)
        ArrangeHandBack();
    if (cache.count == CACHE_LIMIT)
        Spill();
    Poison(block);
    cache.blocks[cache.count++] = block;
}

#endif
