#include "engine/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/engine_error.h"

extern char** environ;

namespace {

std::string SystemError(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

// A pipe whose two descriptors are close-on-exec and above 2, so that
// placing them on the child's standard input and output cannot overwrite
// one another even when our own standard streams are closed.
void MakePipe(int fds[2])
{
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw CEngineError(EngineFailure::kNotFound,
                           SystemError("Unable to make a pipe for the engine", errno));
    for (int i = 0; i < 2; ++i) {
        if (fds[i] > 2)
            continue;
        int moved = fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
        int error = errno;
        close(fds[i]);
        fds[i] = moved;
        if (moved < 0) {
            close(fds[1 - i]);
            throw CEngineError(EngineFailure::kNotFound,
                               SystemError("Unable to make a pipe for the engine", error));
        }
    }
}

void CloseAll(std::initializer_list<int> fds)
{
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
}

// Starts path with argv; the child gets in on its standard input, out on
// its standard output, no other descriptor of ours, a process group of its
// own, default signal handling and an empty signal mask. Returns 0 or an
// errno value.
int Spawn(pid_t& pid, const std::vector<std::string>& argv, int in, int out)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    int result = posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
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

CChildProcess::CChildProcess(const std::vector<std::string>& argv, int stopGraceMs)
    : stopGrace(stopGraceMs)
{
    if (argv.empty() || argv[0].empty())
        throw CEngineError(EngineFailure::kNotFound, "No engine program given");
    int in[2], out[2];
    MakePipe(in);
    try {
        MakePipe(out);
    } catch (...) {
        CloseAll({in[0], in[1]});
        throw;
    }
    int error = Spawn(pid, argv, in[0], out[1]);
    CloseAll({in[0], out[1]});
    if (error != 0) {
        CloseAll({in[1], out[0]});
        throw CEngineError(EngineFailure::kNotFound,
                           SystemError("Unable to start the engine " + argv[0], error));
    }
    input = in[1];
    output = out[0];
    // Writes wait in poll, with their deadline, never in write itself.
    fcntl(input, F_SETFL, fcntl(input, F_GETFL) | O_NONBLOCK);
    // Readable once the child has ended, even while something it started
    // holds its output open. Without one (an old kernel), only the end of
    // the output tells.
    endWatch = (int)syscall(SYS_pidfd_open, pid, 0);
}

CChildProcess::~CChildProcess() { Stop(stopGrace); }

CChildProcess::WriteResult CChildProcess::Write(const std::string& text, Clock::time_point deadline)
{
    if (input < 0)
        return WriteResult::kEnd;
    CPipeSignalBlock block;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(input, text.data() + done, text.size() - done);
        if (n > 0) {
            done += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            block.raised = true;
            return WriteResult::kEnd;
        }
        pollfd room = {input, POLLOUT, 0};
        const int polled = poll(&room, 1, MsUntil(deadline));
        if (polled == 0)
            return WriteResult::kTimeout;
        if (polled < 0 && errno != EINTR) {
            block.raised = true;
            return WriteResult::kEnd;
        }
    }
    return WriteResult::kWritten;
}

CChildProcess::ReadResult CChildProcess::ReadLine(std::string& line, Clock::time_point deadline,
                                                  int watched)
{
    for (;;) {
        // Checked first: an engine that writes without end must not hold
        // us past the deadline.
        if (Clock::now() >= deadline)
            return ReadResult::kTimeout;
        const size_t end = pending.find('\n');
        if (end > MAX_LINE && pending.size() > MAX_LINE)
            throw CEngineError(EngineFailure::kProtocol, "The engine wrote a line longer than "
                                                             + std::to_string(MAX_LINE) + " bytes");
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
        int polled = poll(ready, 3, MsUntil(deadline));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0)
            throw CEngineError(EngineFailure::kEnded,
                               SystemError("Unable to wait for the engine", errno));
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
                CloseOutput();
            continue;
        }
        char buffer[4096];
        ssize_t n = read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw CEngineError(EngineFailure::kEnded,
                               SystemError("Unable to read from the engine", errno));
        if (n == 0)
            CloseOutput();
        else
            pending.append(buffer, (size_t)n);
    }
}

void CChildProcess::CloseOutput()
{
    CloseAll({output});
    output = -1;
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

void CChildProcess::Stop(int graceMs)
{
    if (pid < 0 || reaped)
        return;
    // The output stays open while it ends: an engine that writes a last
    // line (its answer to "stop") is not killed by SIGPIPE for it.
    CloseAll({input});
    input = -1;
    HasEnded(graceMs);
    CloseAll({output, endWatch});
    output = endWatch = -1;
    if (reaped)
        return;
    // The whole group, the child with it when it is still running: what it
    // started must not outlive it.
    killpg(pid, SIGKILL);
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

std::string CChildProcess::Ending()
{
    if (!HasEnded(0))
        return "running";
    if (endInfo.si_code == CLD_EXITED)
        return "exit status " + std::to_string(endInfo.si_status);
    if (endInfo.si_code == CLD_KILLED || endInfo.si_code == CLD_DUMPED)
        return "signal " + std::to_string(endInfo.si_status) + ", " + strsignal(endInfo.si_status);
    return "unknown status";
}
