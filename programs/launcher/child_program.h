#ifndef PROGRAMS_LAUNCHER_CHILD_PROGRAM_H
#define PROGRAMS_LAUNCHER_CHILD_PROGRAM_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "failure/failure.h"

// A program that cannot be started: what was tried and why it failed.
class CLaunchError : public CFailure {
public:
    explicit CLaunchError(const std::string& text) : CFailure(text) {}
};

// One program started by the launcher, with its standard input, output and
// error on pipes to the launcher. Owns the process: the destructor kills
// one still running and reaps it, and closes the pipes.
class CChildProgram {
public:
    // Starts path with args (argv[0] is path) in the folder cwd. Throws
    // CLaunchError when it cannot be started, with the system's reason.
    CChildProgram(const std::string& path, const std::vector<std::string>& args,
                  const std::string& cwd);
    ~CChildProgram();
    CChildProgram(const CChildProgram&) = delete;
    CChildProgram& operator=(const CChildProgram&) = delete;

    // Reaps the process if it has ended: true, with its wait status.
    bool Reap();
    bool Ended() const { return ended; }
    int WaitStatus() const { return waitStatus; }
    // Asks a running process to end (SIGTERM), or ends it (SIGKILL).
    void Signal(int signalNumber);

    void CloseInput();

    pid_t pid;
    int input;   // write end of its standard input, -1 once closed
    int output;  // read end of its standard output, -1 once at its end
    int errors;  // read end of its standard error, -1 once at its end

private:
    bool ended;
    int waitStatus;
};

// The launcher's exit status for a program's wait status: its own exit
// status, or 128 + the signal that ended it.
int ExitStatusOf(int waitStatus);

#endif
