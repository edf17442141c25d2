#include "engine/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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
        throw CEngineError(SystemError("Unable to make a pipe for the engine", errno));
    for (int i = 0; i < 2; ++i) {
        if (fds[i] > 2)
            continue;
        int moved = fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
        int error = errno;
        close(fds[i]);
        fds[i] = moved;
        if (moved < 0) {
            close(fds[1 - i]);
            throw CEngineError(SystemError("Unable to make a pipe for the engine", error));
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
// its standard output, no other descriptor of ours, default signal
// handling and an empty signal mask. Returns 0 or an errno value.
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
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int result = posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

}  // namespace

CChildProcess::CChildProcess(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        throw CEngineError("No engine program given");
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
        throw CEngineError(SystemError("Unable to start the engine " + argv[0], error));
    }
    input = in[1];
    output = out[0];
}

CChildProcess::~CChildProcess() { Stop(1000); }

bool CChildProcess::Write(const std::string& text)
{
    if (input < 0)
        return false;
    // A child that has gone makes the write raise SIGPIPE, which would end
    // us. The signal is blocked around the write, and the one raised by a
    // failed write is taken back before the mask is restored (unless one
    // was already pending, which is left as it was).
    sigset_t pipeSignal, previous, pendingSignals;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pendingSignals);
    const bool wasPending = sigismember(&pendingSignals, SIGPIPE) == 1;

    bool written = true;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(input, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += (size_t)n;
    }
    if (!written && !wasPending) {
        const timespec noWait = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

CChildProcess::ReadResult CChildProcess::ReadLine(std::string& line, Clock::time_point deadline)
{
    for (;;) {
        const size_t end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return ReadResult::Line;
        }
        if (pending.size() > MAX_LINE)
            throw CEngineError("The engine wrote a line longer than " + std::to_string(MAX_LINE)
                               + " bytes");
        if (output < 0) {
            if (pending.empty())
                return ReadResult::End;
            line.swap(pending);  // a last line without its line end
            pending.clear();
            return ReadResult::Line;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready = {output, POLLIN, 0};
        int polled = poll(&ready, 1, left.count() > 0 ? (int)left.count() : 0);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0)
            throw CEngineError(SystemError("Unable to wait for the engine", errno));
        if (polled == 0)
            return ReadResult::Timeout;
        char buffer[4096];
        ssize_t n = read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw CEngineError(SystemError("Unable to read from the engine", errno));
        if (n == 0) {
            close(output);
            output = -1;
            continue;
        }
        pending.append(buffer, (size_t)n);
    }
}

bool CChildProcess::Reap(int waitMs)
{
    if (reaped || pid < 0)
        return true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
    for (;;) {
        pid_t done = waitpid(pid, &status, waitMs < 0 ? 0 : WNOHANG);
        if (done == pid) {
            reaped = true;
            return true;
        }
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {  // not our child any more: nothing is left to reap
            reaped = true;
            statusKnown = false;
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void CChildProcess::Stop(int graceMs)
{
    CloseAll({input, output});
    input = output = -1;
    if (!Reap(graceMs)) {
        kill(pid, SIGKILL);
        Reap(-1);
    }
}

std::string CChildProcess::Ending()
{
    if (!Reap(0))
        return "running";
    if (!statusKnown)
        return "unknown status";
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status));
    return "unknown status";
}
