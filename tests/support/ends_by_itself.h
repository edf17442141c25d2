#ifndef TESTS_SUPPORT_ENDS_BY_ITSELF_H
#define TESTS_SUPPORT_ENDS_BY_ITSELF_H

#include <chrono>
#include <functional>

// How long a step that must not wait may take before a test calls it
// stuck: far more than it takes, far less than for ever.
constexpr std::chrono::seconds STUCK{20};

// Runs step on a thread of its own: true when it ended within STUCK (a
// step that blocks for ever leaves its thread behind).
bool EndsByItself(const std::function<void()>& step);

#endif
