#ifndef ENGINE_CHILD_PROCESS_H
#define ENGINE_CHILD_PROCESS_H

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program run as a child process, its standard input and output on pipes
// (standard error is shared with ours). The program is started directly,
// never through a shell, so its path and arguments mean only themselves.
// It runs in a process group of its own, and stopping it ends the whole
// group: nothing it started outlives it. The child is always reaped: by
// Stop, or by the destructor.
class CChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // How long Stop waits by default for the child to end by itself.
    static constexpr int STOP_GRACE_MS = 1000;

    // Line: a whole line was read. End: the child closed its output or has
    // ended. Timeout: the deadline passed. HungUp: the watched descriptor
    // reported that its other end has gone.
    enum class ReadResult { kLine, kEnd, kTimeout, kHungUp };
    enum class WriteResult { kWritten, kEnd, kTimeout };

    // Starts argv[0], a path that is not searched, with argv as its
    // arguments. The destructor stops it with stopGraceMs. Throws
    // CEngineError when it cannot be started.
    explicit CChildProcess(const std::vector<std::string>& argv, int stopGraceMs = STOP_GRACE_MS);
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Writes all of text to the child's input before deadline. End: the
    // child no longer reads it (it has ended or closed its input); the
    // write then raises no SIGPIPE. Timeout: the child stopped reading and
    // the pipe stayed full until deadline (part of text may have gone).
    WriteResult Write(const std::string& text, Clock::time_point deadline);

    // Reads the next line of the child's output, without its line end (a
    // carriage return before it is dropped too). The deadline holds however
    // fast the child writes. A line longer than MAX_LINE throws
    // CEngineError. When watched is a descriptor (not -1) that hangs up
    // (a socket whose peer has closed its end) with nothing left to read
    // on it, returns HungUp; with something left, the hang-up is for its
    // reader to find, and the wait goes on.
    ReadResult ReadLine(std::string& line, Clock::time_point deadline, int watched = -1);

    // Closes the child's input, waits up to graceMs for it to end, closes
    // its output, then kills its process group (what it started too) and
    // reaps it. Further calls do nothing.
    void Stop(int graceMs);

    // How the child ended, e.g. "exit status 3" or "signal 9, Killed";
    // "running" while it has not ended.
    std::string Ending();
    // Whether Stop found it still running and killed it (its ending is then
    // our own kill, not the child's).
    bool KilledByStop() const { return killedByStop; }

    pid_t Pid() const { return pid; }

    static constexpr size_t MAX_LINE = 64 * 1024;

private:
    // Whether the child has ended (it may not be reaped yet: its process
    // group stays ours to kill), waiting up to waitMs for it.
    bool HasEnded(int waitMs);
    // Our end of the output is done with: closed, and End from now on.
    void CloseOutput();

    pid_t pid = -1;
    int stopGrace;
    bool ended = false;   // the child's ending is known (in endInfo)
    bool reaped = false;  // and it has been reaped
    bool killedByStop = false;
    siginfo_t endInfo{};
    int input = -1;       // our end of the child's standard input
    int output = -1;      // our end of the child's standard output
    int endWatch = -1;    // a descriptor readable once the child has ended
    std::string pending;  // output read past the last line returned
};

#endif
