#include "window/display_loss.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> ending(false);

void WriteAll(const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= (size_t)written;
    }
}

// Called by Xlib on the thread whose connection broke; must not return (Xlib
// would end the process itself). Writes with plain system calls: nothing
// that could meet the broken connection or another thread's lock.
int EndOnBrokenConnection(Display* display)
{
    if (ending.exchange(true)) {
        for (;;)
            pause();  // the first thread here is ending the process
    }
    static const char before[] = "Connection to the X display ";
    static const char after[] = " lost.\n";
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    WriteAll(before, sizeof before - 1);
    if (name != nullptr)
        WriteAll(name, std::strlen(name));
    WriteAll(after, sizeof after - 1);
    _exit(1);
}

}  // namespace

void EndProcessOnDisplayLoss()
{
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    XSetIOErrorHandler(EndOnBrokenConnection);
}
