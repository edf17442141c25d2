#ifndef TESTS_SUPPORT_CHILD_STATE_H
#define TESTS_SUPPORT_CHILD_STATE_H

#include <sys/types.h>

#include <chrono>

// Whether process pid has ended (gone, or a zombie left for its parent),
// waiting up to within for it.
bool ProcessEnded(pid_t pid, std::chrono::milliseconds within);

// True when this process has no child left, running or unreaped.
bool NoChildLeft();

#endif
