#ifndef ENGINE_CHILD_PROCESS_H
#define ENGINE_CHILD_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program run as a child process, its standard input and output on pipes
// (standard error is shared with ours). The program is started directly,
// never through a shell, so its path and arguments mean only themselves.
// The child is always reaped: by Stop, or by the destructor.
class CChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    enum class ReadResult { Line, End, Timeout };

    // Starts argv[0], a path that is not searched, with argv as its
    // arguments. Throws CEngineError when it cannot be started.
    explicit CChildProcess(const std::vector<std::string>& argv);
    // Stops the child as Stop does with a short grace period.
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Writes all of text to the child's input. Returns false when the child
    // no longer reads it (it has ended or closed its input); the write then
    // raises no SIGPIPE.
    bool Write(const std::string& text);

    // Reads the next line of the child's output, without its line end (a
    // carriage return before it is dropped too). End: the child closed its
    // output (it has most likely ended). Timeout: no whole line came before
    // deadline. A line longer than MAX_LINE throws CEngineError.
    ReadResult ReadLine(std::string& line, Clock::time_point deadline);

    // Closes the child's input, waits up to graceMs for it to end, kills it
    // when it has not, and reaps it. Further calls do nothing.
    void Stop(int graceMs);

    // How the child ended, e.g. "exit status 3" or "signal 9"; "running"
    // while it has not ended (or it has not been reaped yet and is still
    // running when asked).
    std::string Ending();

    pid_t Pid() const { return pid; }

    static constexpr size_t MAX_LINE = 64 * 1024;

private:
    // Reaps the child when it has ended; with waitMs > 0 waits that long
    // for it. Returns true once it is reaped.
    bool Reap(int waitMs);

    pid_t pid = -1;
    bool reaped = false;
    bool statusKnown = true;
    int status = 0;
    int input = -1;       // our end of the child's standard input
    int output = -1;      // our end of the child's standard output
    std::string pending;  // output read past the last line returned
};

#endif
