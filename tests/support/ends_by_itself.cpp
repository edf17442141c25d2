/*
 * Waits on a detached thread through a future, with a time limit.
 */
#include "tests/support/ends_by_itself.h"

#include <future>
#include <memory>
#include <thread>

bool EndsByItself(const std::function<void()>& step)
{
    // Shared, since a late step sets it after this call has returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([step, done] {
        step();
        done->set_value();
    }).detach();
    return ended.wait_for(STUCK) == std::future_status::ready;
}
