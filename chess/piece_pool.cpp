#include "chess/piece_pool.h"

#include <pthread.h>

#include <mutex>
#include <new>

#include "sanitizer/address_sanitizer.h"

using namespace piece_pool_internal;

namespace {

#if ADDRESS_SANITIZER
// Under AddressSanitizer every block is an allocation of its own, and the
// pool keeps no list of them: LeakSanitizer then sees each piece, so that a
// piece, or a board (which its pieces point to), that is never deleted is
// still reported. Slabs of many blocks, scanned as a whole, would hide both.
constexpr std::size_t BLOCKS_PER_SLAB = 1;
#else
constexpr std::size_t BLOCKS_PER_SLAB = 128;
#endif
// Blocks moved at once between a cache and the depot: the batches keep the
// mutex off the common path.
constexpr std::size_t BATCH = CACHE_LIMIT / 2;
static_assert(BLOCKS_PER_SLAB <= CACHE_LIMIT, "a new slab fills an empty cache");

struct Slab {
#if !ADDRESS_SANITIZER
    Slab* next;  // the slab made before this one
#endif
    alignas(PIECE_BLOCK_ALIGN) unsigned char blocks[BLOCKS_PER_SLAB][PIECE_BLOCK_SIZE];
};

// In the depot, a free block holds the link to the next one in its first
// bytes. Under AddressSanitizer the link stays readable and only the rest is
// poisoned: LeakSanitizer follows no pointer found in poisoned memory, and
// would take every block after the first for a leak.
struct FreeBlock {
    FreeBlock* next;
};

#if ADDRESS_SANITIZER
void PoisonPastLink(void* block)
{
    ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(block) + sizeof(FreeBlock),
                              PIECE_BLOCK_SIZE - sizeof(FreeBlock));
}
#else
void PoisonPastLink(void*) {}
#endif

FreeBlock* NextOf(const FreeBlock* block) { return block->next; }

void SetNext(void* block, FreeBlock* next)
{
    Unpoison(block);
    ::new (block) FreeBlock{next};
    PoisonPastLink(block);
}

// Shared by all threads; every field under mutex.
struct Depot {
    std::mutex mutex;
    FreeBlock* head = nullptr;
    std::size_t count = 0;
    Slab* slabs = nullptr;  // every slab made (none kept under AddressSanitizer)
    std::size_t blocksMade = 0;
};
Depot depot;

// Moves the count blocks on top of the cache to the depot.
void GiveToDepot(std::size_t count)
{
    if (count == 0)
        return;
    void** top = cache.blocks + cache.count - count;
    FreeBlock* last = static_cast<FreeBlock*>(top[0]);
    FreeBlock* head = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        SetNext(top[i], head);
        head = static_cast<FreeBlock*>(top[i]);
        ClearSlot(top[i]);
    }
    cache.count -= count;
    std::lock_guard<std::mutex> lock(depot.mutex);
    SetNext(last, depot.head);
    depot.head = head;
    depot.count += count;
}

// Hands the cache of a thread that ends to the depot. Blocks freed after
// this by later thread-end code stay in the cache: still reachable from
// their slab, only not reused.
void HandBack(void*) { GiveToDepot(cache.count); }

// The key whose destructor runs HandBack. A thread-specific key rather than
// a thread_local object with a destructor: with one of those, the leak
// check at exit of a process that had loaded the GL driver crashed reading
// the main thread's storage.
struct HandBackKey {
    HandBackKey() : made(pthread_key_create(&key, HandBack) == 0) {}
    pthread_key_t key;
    bool made;  // without a key, caches are simply not handed back
};

// Fills the empty cache from the depot, or else with a new slab. False when
// the slab cannot be allocated.
bool Refill()
{
    std::lock_guard<std::mutex> lock(depot.mutex);
    if (depot.count > 0) {
        while (depot.count > 0 && cache.count < BATCH) {
            FreeBlock* block = depot.head;
            depot.head = NextOf(block);
            --depot.count;
            Poison(block);
            cache.blocks[cache.count++] = block;
        }
        return true;
    }
    Slab* slab = new (std::nothrow) Slab;
    if (!slab)
        return false;
#if !ADDRESS_SANITIZER
    slab->next = depot.slabs;
    depot.slabs = slab;
#endif
    depot.blocksMade += BLOCKS_PER_SLAB;
    for (std::size_t i = BLOCKS_PER_SLAB; i-- > 0;) {
        Poison(slab->blocks[i]);
        cache.blocks[cache.count++] = slab->blocks[i];
    }
    return true;
}

}  // namespace

void* piece_pool_internal::AllocateFromRefill() noexcept
{
    if (!cache.handsBack)
        ArrangeHandBack();
    if (!Refill())
        return nullptr;
    return AllocatePieceBlock();
}

void piece_pool_internal::ArrangeHandBack() noexcept
{
    static const HandBackKey handBack;
    if (handBack.made)
        pthread_setspecific(handBack.key, &cache);  // any value but null
    cache.handsBack = true;
}

void piece_pool_internal::Spill() noexcept { GiveToDepot(BATCH); }

std::size_t PieceBlocksMade()
{
    std::lock_guard<std::mutex> lock(depot.mutex);
    return depot.blocksMade;
}

std::size_t PieceBlocksInUse()
{
    std::lock_guard<std::mutex> lock(depot.mutex);
    return depot.blocksMade - depot.count - cache.count;
}
