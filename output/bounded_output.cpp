#include "output/bounded_output.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

struct CBoundedOutput::CState {
    CState(int descriptor, size_t limit) : fd(descriptor), capacity(limit) {}

    // What may be added now: the bytes waiting and those being written
    // count against the capacity alike.
    size_t Room() const { return capacity - std::min(capacity, waiting.size() + inFlight); }

    const int fd;
    const size_t capacity;
    std::mutex mutex;
    std::condition_variable wake;  // text to write, or the close
    std::condition_variable done;  // the writing thread has stopped
    std::string waiting;           // taken by the writing thread as a whole
    size_t inFlight = 0;           // of what it took, the bytes not written yet
    bool lineOpen = false;         // the text taken so far ends inside a line
    bool droppingLine = false;     // the rest of the current line is dropped
    uint64_t notShown = 0;         // lines dropped since the last line telling so
    bool closing = false;          // nothing more is taken
    bool failed = false;           // the descriptor failed: everything is dropped
    bool stopped = false;          // the writing thread has ended
};

CBoundedOutput::CBoundedOutput(int fd, size_t capacity)
    : state(std::make_shared<CState>(fd, capacity))
{
    // The writing thread takes no signal: each is left to the program's
    // own threads, and a SIGPIPE its write raises stays pending on it (its
    // write fails with EPIPE instead), whatever the program does with
    // SIGPIPE.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    writer = std::thread(WriteOut, state);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

CBoundedOutput::~CBoundedOutput() { Close(CLOSING_MS); }

std::string CBoundedOutput::NotShownLine(uint64_t count)
{
    return "(" + std::to_string(count) + (count == 1 ? " line was" : " lines were")
           + " not shown: the output was not read.)\n";
}

void CBoundedOutput::Write(const char* text, size_t size)
{
    CState& s = *state;
    bool added = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.closing || s.failed)
            return;
        const char* at = text;
        const char* const end = text + size;
        while (at < end) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', end - at));
            const char* const pieceEnd = newline ? newline + 1 : end;
            const size_t length = (size_t)(pieceEnd - at);
            const bool endsLine = newline != nullptr;
            if (s.droppingLine) {
                s.droppingLine = !endsLine;
            } else if (length + (endsLine ? 0 : 1) <= s.Room()) {
                // Part of a line keeps a byte free for the line end that
                // may have to close it early.
                s.waiting.append(at, length);
                s.lineOpen = !endsLine;
                added = true;
            } else {
                ++s.notShown;
                if (s.lineOpen) {
                    s.waiting += '\n';
                    s.lineOpen = false;
                    added = true;
                }
                s.droppingLine = !endsLine;
            }
            at = pieceEnd;
        }
    }
    if (added)
        s.wake.notify_one();
}

bool CBoundedOutput::Close(int timeoutMs)
{
    CState& s = *state;
    bool finished;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (!writer.joinable())
            return s.stopped;
        if (!s.closing) {
            s.closing = true;
            // The line telling what was dropped goes on a line of its own.
            if (s.notShown > 0 && s.lineOpen) {
                s.waiting += '\n';
                s.lineOpen = false;
            }
        }
        s.wake.notify_one();
        finished =
            s.done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&s] { return s.stopped; });
    }
    if (finished)
        writer.join();
    else
        writer.detach();  // it holds the state it shares
    return finished;
}

void CBoundedOutput::WriteOut(std::shared_ptr<CState> state)
{
    CState& s = *state;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        if (s.waiting.empty() && s.notShown > 0 && !s.lineOpen && !s.failed) {
            // Everything that waited is out: the line telling what was
            // dropped (small: it may pass the capacity).
            s.waiting = NotShownLine(s.notShown);
            s.notShown = 0;
        }
        if (s.waiting.empty() || s.failed) {
            if (s.closing)
                break;
            s.wake.wait(lock);
            continue;
        }
        std::string chunk;
        chunk.swap(s.waiting);
        s.inFlight = chunk.size();
        lock.unlock();
        size_t written = 0;
        bool failed = false;
        while (written < chunk.size()) {
            const ssize_t n = write(s.fd, chunk.data() + written, chunk.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed = true;
                break;
            }
            written += (size_t)n;
            lock.lock();
            s.inFlight -= (size_t)n;
            lock.unlock();
        }
        lock.lock();
        s.inFlight = 0;
        if (failed) {
            // Nobody takes this output any more (its pipe or terminal is
            // gone): nothing more is written, nor kept.
            s.failed = true;
            s.waiting.clear();
            s.waiting.shrink_to_fit();
        }
    }
    s.stopped = true;
    lock.unlock();
    s.done.notify_all();
}
