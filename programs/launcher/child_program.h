#ifndef PROGRAMS_LAUNCHER_CHILD_PROGRAM_H
#define PROGRAMS_LAUNCHER_CHILD_PROGRAM_H

#include <string>

#include "failure/failure.h"
#include "process/child_error.h"
#include "process/child_process.h"

// A program that cannot be started, or anything else that keeps the
// launcher from starting a game: what was tried and why it failed.
class CLaunchError : public CFailure {
public:
    explicit CLaunchError(const std::string& text) : CFailure(text) {}
};

// What the system refused when the program at path was started, in the
// launcher's words.
CLaunchError LaunchErrorOf(const CChildError& failure, const std::string& path);

// The launcher's exit status for how one of its programs ended: its own
// exit status, or 128 + the signal that ended it.
int ExitStatusOf(const CChildProcess::CEnd& end);

#endif
