#ifndef PROCESS_CHILD_PROCESS_H
#define PROCESS_CHILD_PROCESS_H

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// A program run as a child process, its standard input and output on pipes
// of ours, its standard error on a third one or shared with ours. It is
// started directly, never through a shell, so its path and arguments mean
// only themselves; it gets no descriptor of ours but those three, default
// handling of every signal and an empty signal mask. In a process group of
// its own, stopping it ends the whole group: nothing it started outlives
// it. The child is always reaped: by Stop, or by the destructor; until
// then its process id (and so its group's) stays its own, even once it has
// ended.
//
// Our end of its input never blocks: what it has not taken yet waits here
// (QueueInput) for a loop that watches InputDescriptor, or for Write, which
// waits with a deadline. A child that never reads its input holds nobody.
class CChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // How long Stop waits by default for the child to end by itself.
    static constexpr int STOP_GRACE_MS = 1000;
    // The longest line ReadLine takes.
    static constexpr size_t MAX_LINE = 64 * 1024;

    // What to start, and how.
    struct COptions {
        std::vector<std::string> argv;    // argv[0]: the program's path, not searched
        std::string folder;               // where it runs; empty: our own folder
        bool errorsOnPipe = false;        // its standard error on a pipe, else ours
        bool ownProcessGroup = false;     // in a process group of its own
        int stopGraceMs = STOP_GRACE_MS;  // the destructor's Stop
    };

    enum class Stream { kOutput, kErrors };
    // Line: a whole line was read. End: the child closed its output or has
    // ended. Timeout: the deadline passed. HungUp: the watched descriptor
    // reported that its other end has gone. TooLong: a line longer than
    // MAX_LINE.
    enum class ReadResult { kLine, kEnd, kTimeout, kHungUp, kTooLong };
    enum class WriteResult { kWritten, kEnd, kTimeout };

    // How the child ended.
    struct CEnd {
        enum class How { kRunning, kExited, kSignalled, kUnknown };
        How how = How::kRunning;
        int number = 0;  // the exit status, or the signal's number
    };

    // Starts options.argv[0] (not empty) with options.argv as its
    // arguments, and returns once the program runs. Throws CChildError
    // (Pipe, Fork or Exec) when it cannot be started.
    explicit CChildProcess(const COptions& options);
    // Stop(options.stopGraceMs).
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Adds text to what waits for the child's input and writes as much as
    // the pipe takes now. Never waits. Once the child no longer reads its
    // input (it ended or closed it), text is dropped, and no SIGPIPE is
    // raised.
    void QueueInput(const std::string& text);
    // Writes what waits as far as the pipe takes it now; for a loop that
    // found InputDescriptor writable.
    void WriteWaitingInput();
    // Some of the input has not been written yet.
    bool InputWaiting() const { return !waitingInput.empty(); }
    // Our end of its input, -1 once closed.
    int InputDescriptor() const { return input; }
    // Closes the child's input once what waits has been written (at once
    // when nothing does).
    void CloseInputWhenWritten();
    // Queues text and waits until everything waiting is written, or
    // deadline. End: the child no longer reads its input. Timeout: it
    // stopped reading and the pipe stayed full until deadline (part of what
    // waited may have gone).
    WriteResult Write(const std::string& text, Clock::time_point deadline);

    // Our end of its output or error, -1 once at its end (or not a pipe).
    int Descriptor(Stream stream) const;
    // Appends what one read of stream gets to bytes (nothing when the read
    // was interrupted); false at its end, which closes our end of it.
    bool ReadSome(Stream stream, std::string& bytes);
    // Reads the next line of the child's output, without its line end (a
    // carriage return before it is dropped too); not with ReadSome. The
    // deadline holds however fast the child writes. When watched is a
    // descriptor (not -1) that hangs up (a socket whose peer has closed
    // its end) with nothing left to read on it, returns HungUp; with
    // something left, the hang-up is for its reader to find, and the wait
    // goes on. Throws CChildError (Wait or Read) when the system fails.
    ReadResult ReadLine(std::string& line, Clock::time_point deadline, int watched = -1);

    // Whether the child has ended, waiting up to waitMs for it.
    bool HasEnded(int waitMs = 0);
    // Its ending as last looked at (HasEnded, End, Stop).
    bool Ended() const { return ended; }
    // How it ended (looking first).
    CEnd End();
    // How the child ended, e.g. "exit status 3" or "signal 9, Killed";
    // "running" while it has not ended.
    std::string Ending();
    // Sends signalNumber to the child (to its group when it has one of its
    // own), unless it has ended.
    void Signal(int signalNumber);
    // Closes the child's input, waits up to graceMs for it to end, closes
    // its output and error, then kills it (its process group when it has
    // one of its own: what it started too) and reaps it. Further calls do
    // nothing.
    void Stop(int graceMs);
    // Whether Stop found it still running and killed it (its ending is then
    // our own kill, not the child's).
    bool KilledByStop() const { return killedByStop; }

    pid_t Pid() const { return pid; }

private:
    int& DescriptorOf(Stream stream) { return stream == Stream::kOutput ? output : errors; }
    void CloseInput();
    void Close(Stream stream);
    // Writes what waits as far as the pipe takes it: false once the child
    // no longer reads its input.
    bool WriteNow();

    pid_t pid = -1;
    bool ownGroup;
    int stopGrace;
    bool ended = false;   // the child's ending is known (in endInfo)
    bool reaped = false;  // and it has been reaped
    bool killedByStop = false;
    siginfo_t endInfo{};
    int input = -1;            // our end of the child's standard input
    int output = -1;           // our end of the child's standard output
    int errors = -1;           // our end of its standard error, when on a pipe
    int endWatch = -1;         // a descriptor readable once the child has ended
    std::string waitingInput;  // not taken by the child yet
    bool closeInputWhenWritten = false;
    std::string pending;  // output read past the last line returned
};

#endif
