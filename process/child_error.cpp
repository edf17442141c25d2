/*
 * Builds the message of a failed child process step from the step's word and the system's text for
 * the error number.
 */
#include "process/child_error.h"

#include <cstring>

namespace {

const char* StepName(CChildError::Step step)
{
    switch (step) {
    case CChildError::Step::kPipe:
        return "pipe";
    case CChildError::Step::kFork:
        return "fork";
    case CChildError::Step::kExec:
        return "exec";
    case CChildError::Step::kWait:
        return "wait";
    case CChildError::Step::kRead:
        return "read";
    }
    return "child";
}

}  // namespace

// For example, kExec with ENOENT reads "exec: No such file or directory".
CChildError::CChildError(Step failedStep, int errorNumber)
    : std::runtime_error(std::string(StepName(failedStep)) + ": " + std::strerror(errorNumber)),
      step(failedStep),
      error(errorNumber)
{
}
