/*
 * Translates how a child process failed or ended into what the launcher reports: an error text
 * naming the step that failed, or an exit status.
 */
#include "programs/launcher/child_program.h"

#include <cstring>

CLaunchError LaunchErrorOf(const CChildError& failure, const std::string& path)
{
    const std::string reason = std::strerror(failure.error);
    switch (failure.step) {
    case CChildError::Step::kPipe:
        return CLaunchError("cannot make a pipe: " + reason);
    case CChildError::Step::kFork:
        return CLaunchError("cannot start " + path + ": " + reason);
    case CChildError::Step::kExec:
    case CChildError::Step::kWait:
    case CChildError::Step::kRead:
        break;
    }
    return CLaunchError("cannot run " + path + ": " + reason);
}

int ExitStatusOf(const CChildProcess::CEnd& end)
{
    switch (end.how) {
    case CChildProcess::CEnd::How::kExited:
        return end.number;
    case CChildProcess::CEnd::How::kSignalled:
        // The shell's convention for a death by signal: SIGKILL, number 9, gives 137.
        return 128 + end.number;
    case CChildProcess::CEnd::How::kRunning:
    case CChildProcess::CEnd::How::kUnknown:
        break;
    }
    // With no final status known, the result is still a failure, not 0.
    return 1;
}
