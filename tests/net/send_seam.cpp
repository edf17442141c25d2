/*
 * Wraps send at link time, so each call made through the wrapper is counted in shared atomics and
 * may hand on fewer bytes than given.
 */
#include "tests/net/send_seam.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>

namespace {

std::atomic<size_t> sendCap{0};
std::atomic<int> shortSends{0};
std::atomic<int> sends{0};

}  // namespace

void CapSends(size_t bytesPerCall) { sendCap = bytesPerCall; }

int ShortSends() { return shortSends; }

void ResetShortSends()
{
    shortSends = 0;
    sends = 0;
}

int Sends() { return sends; }

// The linker sends every call of send to __wrap_send and the original to
// __real_send.
extern "C" ssize_t __real_send(int fd, const void* bytes, size_t count, int flags);

extern "C" ssize_t __wrap_send(int fd, const void* bytes, size_t count, int flags)
{
    ++sends;
    const size_t cap = sendCap;
    const ssize_t sent = __real_send(fd, bytes, cap > 0 && count > cap ? cap : count, flags);
    // Compared with count, not the capped length: cap 10, count 25, sent 10 is short; a failed
    // send is not.
    if (sent >= 0 && (size_t)sent < count)
        ++shortSends;
    return sent;
}
