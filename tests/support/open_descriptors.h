#ifndef TESTS_SUPPORT_OPEN_DESCRIPTORS_H
#define TESTS_SUPPORT_OPEN_DESCRIPTORS_H

#include <set>

// The descriptors this process has open now (read from /proc/self/fd, the
// one that reading it takes included), for tests that check that nothing
// is left open or that find the descriptor something opened.
std::set<int> OpenDescriptors();

#endif
