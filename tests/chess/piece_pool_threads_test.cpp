// The piece pool used by two threads at once; built as a program of its own
// so that it can run under ThreadSanitizer (label "threads").
#include "chess/piece_pool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "chess/board.h"
#include "chess/pieces.h"
#include "tests/chess/position.h"

namespace {

// A board made on one thread and destroyed on another: the blocks travel
// from the second thread's cache through the depot back to the first, and
// the pool grows no more than the boards alive at once need, plus what the
// caches of the other threads may keep, plus one slab. Both threads copy
// boards all the while (the run under ThreadSanitizer checks the pool).
TEST(PiecePool, BoardsCopiedOnTwoThreads)
{
    const CBoard source =
        FromFen("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -");
    const std::string expected = Describe(source);
    const std::size_t inUse = PieceBlocksInUse();
    const std::size_t made = PieceBlocksMade();
    const int BOARDS = 3000;
    const std::size_t MAX_QUEUED = 8;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<CBoard*> queue;
    std::thread producer([&] {
        for (int i = 0; i < BOARDS; ++i) {
            CBoard* copy = new CBoard(source);
            copy->squares[5][2]->IsValidMove(Mv("f3e5"));  // a trial copy here too
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return queue.size() < MAX_QUEUED; });
            queue.push_back(copy);
            changed.notify_all();
        }
    });
    int wrong = 0;
    std::thread consumer([&] {
        for (int i = 0; i < BOARDS; ++i) {
            CBoard* board;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return !queue.empty(); });
                board = queue.front();
                queue.pop_front();
                changed.notify_all();
            }
            CBoard trial(*board);
            trial.ApplyMove(Mv("f3e5"));
            wrong += Describe(*board) != expected || trial.squares[4][4]->GetSymbol() != 'N';
            delete board;
        }
    });
    producer.join();
    consumer.join();

    EXPECT_EQ(wrong, 0);
    // The ended threads have handed their caches back.
    EXPECT_EQ(PieceBlocksInUse(), inUse);
    // Alive at once: the queued boards, one being made with its trial copy,
    // one being checked with its copy.
    const std::size_t mostAlive = (MAX_QUEUED + 4) * 64;
    EXPECT_LE(PieceBlocksMade() - made, mostAlive + 2 * piece_pool_internal::CACHE_LIMIT + 128);
}

}  // namespace
