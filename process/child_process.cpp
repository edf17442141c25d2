#include "process/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <thread>

#include "process/child_error.h"

namespace {

void CloseDescriptors(std::initializer_list<int> fds)
{
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
}

// A pipe whose two descriptors are close-on-exec and above 2, so that
// placing them on the child's standard streams cannot overwrite one
// another even when our own standard streams are closed.
void MakePipe(int fds[2])
{
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw CChildError(CChildError::Step::kPipe, errno);
    for (int i = 0; i < 2; ++i) {
        if (fds[i] > 2)
            continue;
        const int moved = fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
        const int error = errno;
        close(fds[i]);
        fds[i] = moved;
        if (moved < 0) {
            close(fds[1 - i]);
            throw CChildError(CChildError::Step::kPipe, error);
        }
    }
}

// The pipes of one child as they are made: closed unless taken.
struct CPipes {
    CPipes() = default;
    ~CPipes()
    {
        for (int* pair : {in, out, err, report})
            CloseDescriptors({pair[0], pair[1]});
    }
    CPipes(const CPipes&) = delete;
    CPipes& operator=(const CPipes&) = delete;

    // Takes one end over from the set.
    static int Take(int& fd)
    {
        const int taken = fd;
        fd = -1;
        return taken;
    }

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int report[2] = {-1, -1};  // the reason the child could not run the program
};

// Every descriptor from 3 up is closed when the program starts (the
// report pipe's only then, as it is meant to).
void CloseOthersOnExec()
{
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // A kernel without it: each one that may be open, as far as a sane
    // limit.
    rlimit limit{};
    int top = 65536;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < (rlim_t)top)
        top = (int)limit.rlim_cur;
    for (int fd = 3; fd < top; ++fd)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Runs in the child between fork and exec: async-signal-safe calls only.
// err is -1 when the child keeps our standard error.
[[noreturn]] void RunChild(char* const* argv, const char* folder, bool ownGroup, int in, int out,
                           int err, int report)
{
    int failure = 0;
    if (ownGroup && setpgid(0, 0) != 0)
        failure = errno;
    struct sigaction byDefault;
    std::memset(&byDefault, 0, sizeof byDefault);
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        sigaction(signalNumber, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (failure == 0
        && (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0
            || (err >= 0 && dup2(err, STDERR_FILENO) < 0)))
        failure = errno;
    if (failure == 0 && folder[0] != '\0' && chdir(folder) != 0)
        failure = errno;
    if (failure == 0) {
        CloseOthersOnExec();
        execv(argv[0], argv);
        failure = errno;
    }
    (void)!write(report, &failure, sizeof failure);
    _exit(127);
}

// Milliseconds from now to deadline, for poll: 0 once it has passed.
int MsUntil(CChildProcess::Clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - CChildProcess::Clock::now());
    return left.count() > 0 ? (int)std::min<long long>(left.count(), 1 << 30) : 0;
}

// Blocks SIGPIPE for as long as it lives: a write to a child that has
// gone raises it, which would end us. The one raised by a failed write is
// taken back before the mask is restored (unless one was already pending,
// which is left as it was).
class CPipeSignalBlock {
public:
    CPipeSignalBlock()
    {
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
        sigset_t pendingSignals;
        sigpending(&pendingSignals);
        wasPending = sigismember(&pendingSignals, SIGPIPE) == 1;
    }
    ~CPipeSignalBlock()
    {
        if (raised && !wasPending) {
            const timespec noWait = {0, 0};
            while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    CPipeSignalBlock(const CPipeSignalBlock&) = delete;
    CPipeSignalBlock& operator=(const CPipeSignalBlock&) = delete;

    bool raised = false;  // a write failed and may have raised the signal

private:
    sigset_t pipeSignal, previous;
    bool wasPending = false;
};

// Nothing is left to read on fd (an error counts as nothing).
bool NothingToRead(int fd)
{
    int unread = 0;
    return ioctl(fd, FIONREAD, &unread) != 0 || unread == 0;
}

}  // namespace

CChildProcess::CChildProcess(const COptions& options)
    : ownGroup(options.ownProcessGroup), stopGrace(options.stopGraceMs)
{
    if (options.argv.empty() || options.argv[0].empty())
        throw CChildError(CChildError::Step::kExec, ENOENT);
    CPipes pipes;
    MakePipe(pipes.in);
    MakePipe(pipes.out);
    if (options.errorsOnPipe)
        MakePipe(pipes.err);
    MakePipe(pipes.report);
    std::vector<char*> argv;
    for (const std::string& arg : options.argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid = fork();
    if (pid == 0)
        RunChild(argv.data(), options.folder.c_str(), ownGroup, pipes.in[0], pipes.out[1],
                 pipes.err[1], pipes.report[1]);
    if (pid < 0)
        throw CChildError(CChildError::Step::kFork, errno);
    CloseDescriptors({CPipes::Take(pipes.in[0]), CPipes::Take(pipes.out[1]),
                      CPipes::Take(pipes.err[1]), CPipes::Take(pipes.report[1])});
    // The report pipe ends at the exec (close-on-exec), or holds the reason
    // the program could not be run.
    int failure = 0;
    ssize_t got;
    do
        got = read(pipes.report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    if (got == (ssize_t)sizeof failure) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        throw CChildError(CChildError::Step::kExec, failure);
    }
    input = CPipes::Take(pipes.in[1]);
    output = CPipes::Take(pipes.out[0]);
    errors = CPipes::Take(pipes.err[0]);
    // Writes never wait in write itself: what the pipe does not take waits
    // in waitingInput.
    fcntl(input, F_SETFL, fcntl(input, F_GETFL) | O_NONBLOCK);
    // Readable once the child has ended, even while something it started
    // holds its output open. Without one (an old kernel), only the end of
    // the output tells.
    endWatch = (int)syscall(SYS_pidfd_open, pid, 0);
}

CChildProcess::~CChildProcess() { Stop(stopGrace); }

void CChildProcess::CloseInput()
{
    CloseDescriptors({input});
    input = -1;
    waitingInput.clear();
    closeInputWhenWritten = false;
}

void CChildProcess::Close(Stream stream)
{
    int& fd = DescriptorOf(stream);
    CloseDescriptors({fd});
    fd = -1;
}

int CChildProcess::Descriptor(Stream stream) const
{
    return stream == Stream::kOutput ? output : errors;
}

bool CChildProcess::WriteNow()
{
    if (input < 0) {
        waitingInput.clear();
        return false;
    }
    CPipeSignalBlock block;
    size_t done = 0;
    bool reading = true;
    while (done < waitingInput.size()) {
        const ssize_t n = write(input, waitingInput.data() + done, waitingInput.size() - done);
        if (n > 0) {
            done += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;  // the pipe is full: the rest waits
        block.raised = true;
        reading = false;
        break;
    }
    waitingInput.erase(0, done);
    if (!reading || (closeInputWhenWritten && waitingInput.empty()))
        CloseInput();
    return reading;
}

void CChildProcess::QueueInput(const std::string& text)
{
    if (input < 0 || closeInputWhenWritten)
        return;
    waitingInput += text;
    WriteNow();
}

void CChildProcess::WriteWaitingInput() { WriteNow(); }

void CChildProcess::CloseInputWhenWritten()
{
    closeInputWhenWritten = true;
    if (waitingInput.empty())
        CloseInput();
}

CChildProcess::WriteResult CChildProcess::Write(const std::string& text, Clock::time_point deadline)
{
    if (input < 0)
        return WriteResult::kEnd;
    waitingInput += text;
    for (;;) {
        if (!WriteNow())
            return WriteResult::kEnd;
        if (waitingInput.empty())
            return WriteResult::kWritten;
        pollfd room = {input, POLLOUT, 0};
        const int polled = poll(&room, 1, MsUntil(deadline));
        if (polled == 0)
            return WriteResult::kTimeout;
        if (polled < 0 && errno != EINTR)
            return WriteResult::kEnd;
    }
}

bool CChildProcess::ReadSome(Stream stream, std::string& bytes)
{
    int& fd = DescriptorOf(stream);
    if (fd < 0)
        return false;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
        return true;
    if (got <= 0) {
        Close(stream);
        return false;
    }
    bytes.append(buffer, (size_t)got);
    return true;
}

CChildProcess::ReadResult CChildProcess::ReadLine(std::string& line, Clock::time_point deadline,
                                                  int watched)
{
    for (;;) {
        // Checked first: a child that writes without end must not hold us
        // past the deadline.
        if (Clock::now() >= deadline)
            return ReadResult::kTimeout;
        const size_t end = pending.find('\n');
        if (end > MAX_LINE && pending.size() > MAX_LINE)
            return ReadResult::kTooLong;
        if (end != std::string::npos) {
            line.assign(pending, 0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return ReadResult::kLine;
        }
        if (output < 0) {
            if (pending.empty())
                return ReadResult::kEnd;
            line.swap(pending);  // a last line without its line end
            pending.clear();
            return ReadResult::kLine;
        }
        pollfd ready[3] = {{output, POLLIN, 0}, {endWatch, POLLIN, 0}, {watched, POLLRDHUP, 0}};
        const int polled = poll(ready, 3, MsUntil(deadline));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0)
            throw CChildError(CChildError::Step::kWait, errno);
        if (polled == 0)
            return ReadResult::kTimeout;
        if ((ready[2].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
            if (NothingToRead(watched))
                return ReadResult::kHungUp;
            // It sent something before it went, which its reader will
            // take: no hang-up yet. Not watched for the rest of this wait,
            // which would otherwise report the same at once, again and again.
            watched = -1;
        }
        if (ready[0].revents == 0) {
            // The child has ended and nothing is left to read, though
            // something it started may still hold its output open.
            if (ready[1].revents != 0)
                Close(Stream::kOutput);
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw CChildError(CChildError::Step::kRead, errno);
        if (n == 0)
            Close(Stream::kOutput);
        else
            pending.append(buffer, (size_t)n);
    }
}

bool CChildProcess::HasEnded(int waitMs)
{
    if (ended || pid < 0)
        return true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
    for (;;) {
        // WNOWAIT leaves the child a zombie: its process id, and so its
        // process group's, cannot be taken by another process until Stop
        // has killed the group and reaps it.
        siginfo_t info{};
        const int done = waitid(P_PID, (id_t)pid, &info, WEXITED | WNOHANG | WNOWAIT);
        if (done == 0 && info.si_pid == pid) {
            endInfo = info;
            ended = true;
            return true;
        }
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {  // not our child any more: nothing is left to reap
            ended = reaped = true;
            endInfo.si_code = 0;
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CChildProcess::CEnd CChildProcess::End()
{
    CEnd end;
    if (!HasEnded(0))
        return end;
    if (endInfo.si_code == CLD_EXITED) {
        end.how = CEnd::How::kExited;
        end.number = endInfo.si_status;
    } else if (endInfo.si_code == CLD_KILLED || endInfo.si_code == CLD_DUMPED) {
        end.how = CEnd::How::kSignalled;
        end.number = endInfo.si_status;
    } else {
        end.how = CEnd::How::kUnknown;
    }
    return end;
}

std::string CChildProcess::Ending()
{
    const CEnd end = End();
    switch (end.how) {
    case CEnd::How::kRunning:
        return "running";
    case CEnd::How::kExited:
        return "exit status " + std::to_string(end.number);
    case CEnd::How::kSignalled:
        return "signal " + std::to_string(end.number) + ", " + strsignal(end.number);
    case CEnd::How::kUnknown:
        break;
    }
    return "unknown status";
}

void CChildProcess::Signal(int signalNumber)
{
    if (HasEnded(0))
        return;
    if (ownGroup)
        killpg(pid, signalNumber);
    else
        kill(pid, signalNumber);
}

void CChildProcess::Stop(int graceMs)
{
    if (pid < 0 || reaped)
        return;
    // The output stays open while it ends: a child that writes a last
    // line (an engine's answer to "stop") is not killed by SIGPIPE for it.
    CloseInput();
    HasEnded(graceMs);
    Close(Stream::kOutput);
    Close(Stream::kErrors);
    CloseDescriptors({endWatch});
    endWatch = -1;
    if (reaped)
        return;
    // The whole group, the child with it when it is still running: what it
    // started must not outlive it. A child in our group is killed alone,
    // unless it has ended already.
    if (ownGroup)
        killpg(pid, SIGKILL);
    else if (!ended)
        kill(pid, SIGKILL);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        ended = killedByStop = true;
        endInfo.si_code = CLD_KILLED;
        endInfo.si_status = SIGKILL;
    }
    reaped = true;
}
