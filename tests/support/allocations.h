#ifndef TESTS_SUPPORT_ALLOCATIONS_H
#define TESTS_SUPPORT_ALLOCATIONS_H

#include <pthread.h>

#include <cstddef>

// A test program linked with this library has every plain and nothrow
// operator new and delete replaced: it can count the bytes in use and make
// allocations fail, on one thread or for everybody.

// Bytes allocated with operator new and not yet deleted, all threads.
size_t LiveBytes();

// From now on every operator new called on thread fails: the nothrow forms
// return null, the others raise std::bad_alloc. Other threads are served.
void FailAllocationsOn(pthread_t thread);
void StopFailingAllocations();

// Grants count more nothrow allocations, on any thread; the ones after them
// return null. A negative count grants every one (the default).
void GrantNothrowAllocations(long count);
// While fail holds, plain operator new raises std::bad_alloc on every
// thread: memory has run out for everybody.
void FailPlainAllocations(bool fail);

#endif
