/*
 * Starts a program with its three standard streams on pipes, and looks after the process until it
 * is reaped. A fourth pipe tells the constructor whether exec worked, so a failed start becomes an
 * exception rather than an odd exit status. Once the process is reaped, ended is set, and the
 * other methods consult it before they use the pid.
 */
#include "programs/launcher/child_program.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void CloseIfOpen(int& fd)
{
    if (fd >= 0)
        close(fd);
    // The -1 makes a second call harmless: the number may by then belong to another open file.
    fd = -1;
}

// A pipe whose ends are closed in a program that execs.
void MakePipe(int ends[2])
{
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw CLaunchError(std::string("cannot make a pipe: ") + strerror(errno));
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const char* path, char* const* argv, const char* cwd, int in, int out,
                            int err, int report)
{
    // The launcher ignores SIGPIPE; the program gets the default back.
    signal(SIGPIPE, SIG_DFL);
    // A blocked signal mask survives both fork and exec, so the program would otherwise inherit
    // the launcher's.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The duplicates made by dup2 do not carry close-on-exec, so they stay open in the new program
    // while the original pipe ends close.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(cwd) != 0) {
        int failure = errno;
        (void)!write(report, &failure, sizeof failure);
        // _exit skips the exit handlers and stream buffers copied from the launcher, which exit
        // would run and flush a second time.
        _exit(127);
    }
    execv(path, argv);
    int failure = errno;
    (void)!write(report, &failure, sizeof failure);
    _exit(127);
}

}  // namespace

CChildProgram::CChildProgram(const std::string& path, const std::vector<std::string>& args,
                             const std::string& cwd)
    : pid(-1), input(-1), output(-1), errors(-1), ended(false), waitStatus(0)
{
    int in[2], out[2], err[2], report[2];
    MakePipe(in);
    MakePipe(out);
    MakePipe(err);
    MakePipe(report);
    // Built before the fork because allocating memory is not async-signal-safe. The pointers
    // borrow from path and args, which outlive the exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid = fork();
    if (pid == 0)
        ExecChild(path.c_str(), argv.data(), cwd.c_str(), in[0], out[1], err[1], report[1]);
    // Saved at once, since the close calls below may change errno.
    int forkError = errno;
    // The launcher must drop its copy of report[1], or the read below would never see the end of
    // the pipe; the same holds for later reads of output and errors.
    for (int fd : {in[0], out[1], err[1], report[1]})
        close(fd);
    input = in[1];
    output = out[0];
    errors = err[0];
    if (pid < 0) {
        CloseIfOpen(input);
        CloseIfOpen(output);
        CloseIfOpen(errors);
        close(report[0]);
        throw CLaunchError("cannot start " + path + ": " + strerror(forkError));
    }
    // The report pipe ends at the exec (close-on-exec) or holds the reason
    // it failed.
    int failure = 0;
    ssize_t got;
    do
        got = read(report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    // A successful exec gives a read of 0 bytes; a full int is the child's errno.
    if (got == (ssize_t)sizeof failure) {
        // Reaped here because the destructor does not run for an object whose constructor throws.
        while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
        }
        ended = true;
        CloseIfOpen(input);
        CloseIfOpen(output);
        CloseIfOpen(errors);
        throw CLaunchError("cannot run " + path + ": " + strerror(failure));
    }
}

CChildProgram::~CChildProgram()
{
    if (!ended) {
        // SIGKILL cannot be caught or ignored, so the wait that follows comes to an end.
        kill(pid, SIGKILL);
        while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
        }
    }
    CloseIfOpen(input);
    CloseIfOpen(output);
    CloseIfOpen(errors);
}

bool CChildProgram::Reap()
{
    if (ended)
        return true;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the process still runs, and ended stays false.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        waitStatus = status;
    }
    return ended;
}

void CChildProgram::Signal(int signalNumber)
{
    // A reaped pid may be given to another process, which must not get the signal.
    if (!ended)
        kill(pid, signalNumber);
}

void CChildProgram::CloseInput() { CloseIfOpen(input); }

int ExitStatusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return 1;
}
