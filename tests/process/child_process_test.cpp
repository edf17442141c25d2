/*
 * Runs small system programs as children through CChildProcess and checks the life of a child:
 * starting, reading and writing its streams, signalling, stopping, and reporting how it ended.
 * Options and Shell build the start settings from an argument list or a shell script, and
 * ReadToEnd drains one stream. Waits carry deadlines or run inside EndsByItself, so that a fault
 * shows as a failed check rather than a hang. Several tests finish with NoChildLeft, which looks
 * at the whole test program, so a child left over from an earlier test would fail them too.
 */
#include "process/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "process/child_error.h"
#include "tests/support/child_state.h"
#include "tests/support/ends_by_itself.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = CChildProcess::Clock;
using namespace std::chrono_literals;

CChildProcess::COptions Options(const std::vector<std::string>& argv)
{
    CChildProcess::COptions options;
    options.argv = argv;
    return options;
}

CChildProcess::COptions Shell(const std::string& script)
{
    // Inside the script $$ is the shell's own process id, which is the child's, so a script can
    // signal itself or look at its own descriptors.
    return Options({"/bin/sh", "-c", script});
}

// Everything on stream until its end.
std::string ReadToEnd(CChildProcess& child, CChildProcess::Stream stream)
{
    std::string text;
    // ReadSome adds to text and returns false at the end of the stream, so the loop needs no body.
    // It has no deadline: use it on children that close the stream by themselves.
    while (child.ReadSome(stream, text)) {
    }
    return text;
}

// printf reuses its format for each further argument, so three arguments give three pieces ended
// by "|". A shell in between would have expanded $HOME, cut the command at ";" and run id.
TEST(ChildProcess, ArgumentsReachTheProgramAsTheyAre)
{
    CChildProcess child(Options({"/usr/bin/printf", "%s|", "a b", "$HOME;*", "`id`"}));
    std::string line;
    const auto deadline = Clock::now() + 30s;
    // No line end: the last piece of output still comes out as a line.
    ASSERT_EQ(CChildProcess::ReadResult::kLine, child.ReadLine(line, deadline));
    EXPECT_EQ("a b|$HOME;*|`id`|", line);
    EXPECT_EQ(CChildProcess::ReadResult::kEnd, child.ReadLine(line, deadline));
    child.Stop(10000);
    EXPECT_EQ("exit status 0", child.Ending());
    EXPECT_TRUE(NoChildLeft());
}

// What the system refused, and at which step; nothing is left running.
TEST(ChildProcess, AProgramThatCannotRunSaysWhy)
{
    CTempDir folder;
    const struct {
        const char* what;
        CChildProcess::COptions options;
        // /etc/passwd exists but has no execute permission, hence EACCES and not ENOENT.
        int error;
    } cases[] = {
        {"no such program", Options({"/nonexistent/program"}), ENOENT},
        {"not a program", Options({"/etc/passwd"}), EACCES},
        {"a folder that is not there",
         [&] {
             CChildProcess::COptions options = Options({"/bin/true"});
             options.folder = folder.File("not-there");
             return options;
         }(),
         ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a step and an error that no case expects, so a constructor that does not throw
        // fails the checks below.
        CChildError::Step step = CChildError::Step::kPipe;
        int error = 0;
        try {
            CChildProcess child(c.options);
        } catch (const CChildError& failure) {
            step = failure.step;
            error = failure.error;
        }
        // The missing folder is expected under kExec as well, so the step alone does not tell it
        // from a missing program.
        EXPECT_EQ((int)step, (int)CChildError::Step::kExec);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(NoChildLeft());
    }
}

// The child runs in its folder, its error on a pipe of its own or on ours,
// with no other descriptor of ours (even one not closed on exec), default
// handling of every signal and no signal blocked, whatever ours are.
TEST(ChildProcess, StartsInItsFolderWithOnlyItsStreams)
{
    CTempDir folder;
    const int stray = open("/dev/null", O_RDONLY);  // not close-on-exec
    // Numbers 0 to 2 are the standard streams, which the child has open anyway; the stray
    // descriptor must lie above them for its absence to mean something.
    ASSERT_GE(stray, 3);
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    // Ignored signals and the signal mask both survive exec. Unless the child resets them, SIGINT
    // would show in its SigIgn line and SIGUSR1 in its SigBlk line.
    sigaction(SIGINT, &ignore, &before);
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);

    // A stray descriptor adds a line to the output and so breaks the exact comparison. The status
    // lines are those of grep, which inherits them from the shell.
    CChildProcess::COptions options =
        Shell("pwd; [ -e /proc/$$/fd/" + std::to_string(stray)
              + " ] && echo stray open; grep -E '^Sig(Blk|Ign)' /proc/self/status; echo err >&2");
    options.folder = folder.path;
    options.errorsOnPipe = true;
    CChildProcess child(options);
    EXPECT_EQ(ReadToEnd(child, CChildProcess::Stream::kOutput),
              folder.path + "\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
    EXPECT_EQ(ReadToEnd(child, CChildProcess::Stream::kErrors), "err\n");
    child.Stop(10000);
    EXPECT_EQ(child.Ending(), "exit status 0");

    CChildProcess sharing(Shell("true"));
    EXPECT_EQ(sharing.Descriptor(CChildProcess::Stream::kErrors), -1) << "its error is ours";

    // The mask and the handling of SIGINT belong to the test program, so later tests would inherit
    // them if they were not put back.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    sigaction(SIGINT, &before, nullptr);
    close(stray);
}

// How it ended, as a value and as words.
TEST(ChildProcess, TellsHowItEnded)
{
    const struct {
        const char* script;
        CChildProcess::CEnd::How how;
        // The exit status or the signal number, depending on how.
        int number;
        const char* words;
    } cases[] = {
        {"exit 3", CChildProcess::CEnd::How::kExited, 3, "exit status 3"},
        {"kill -TERM $$", CChildProcess::CEnd::How::kSignalled, SIGTERM, "signal 15, Terminated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        CChildProcess child(Shell(c.script));
        ASSERT_TRUE(child.HasEnded(30000));
        EXPECT_EQ((int)child.End().how, (int)c.how);
        EXPECT_EQ(child.End().number, c.number);
        EXPECT_EQ(child.Ending(), c.words);
    }
    // With exec the sleep takes over the shell's process, so SIGTERM reaches the sleep itself and
    // no grandchild is left behind.
    CChildProcess running(Shell("exec sleep 300"));
    EXPECT_EQ((int)running.End().how, (int)CChildProcess::CEnd::How::kRunning);
    EXPECT_EQ(running.Ending(), "running");
    running.Signal(SIGTERM);
    ASSERT_TRUE(running.HasEnded(30000));
    EXPECT_EQ(running.Ending(), "signal 15, Terminated");
    // The signal came from Signal, not from Stop, although the child died of a signal either way.
    EXPECT_FALSE(running.KilledByStop());
}

TEST(ChildProcess, WritingToAChildThatHasEndedRaisesNoSignal)
{
    CChildProcess child(Options({"/bin/true"}));
    std::string line;
    const auto deadline = Clock::now() + 30s;
    ASSERT_EQ(CChildProcess::ReadResult::kEnd, child.ReadLine(line, deadline));
    // Waiting for both the end of output and the end of the process makes sure nobody holds the
    // reading end of the input pipe when the writes begin.
    ASSERT_TRUE(child.HasEnded(30000));
    ASSERT_EQ("exit status 0", child.Ending());
    // Were SIGPIPE raised, it would end this test program.
    EXPECT_EQ(CChildProcess::WriteResult::kEnd, child.Write("uci\n", deadline));
    EXPECT_EQ(CChildProcess::WriteResult::kEnd, child.Write("isready\n", deadline));
    child.QueueInput("more\n");
    // Input queued for a child that is gone is dropped; kept, it would leave a caller polling for
    // room that never comes.
    EXPECT_FALSE(child.InputWaiting());
    // A blocked SIGPIPE would not end the program but stay pending, so surviving the writes is not
    // proof enough.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(0, sigismember(&pending, SIGPIPE));
}

TEST(ChildProcess, AChildThatIgnoresItsInputEndingIsKilled)
{
    pid_t pid;
    {
        // The shell reads one line and then becomes a sleep that never looks at its input, so
        // closing the input cannot end it and Stop has to kill it after its 100 ms.
        CChildProcess child(Shell("read line; echo \"$line\"; exec sleep 300"));
        pid = child.Pid();
        ASSERT_EQ(CChildProcess::WriteResult::kWritten, child.Write("uci\n", Clock::now() + 30s));
        std::string line;
        EXPECT_EQ(CChildProcess::ReadResult::kLine, child.ReadLine(line, Clock::now() + 30s));
        EXPECT_EQ(line, "uci");
        // Silence with the output still open is kTimeout, not kEnd.
        EXPECT_EQ(CChildProcess::ReadResult::kTimeout, child.ReadLine(line, Clock::now() + 50ms));
        child.Stop(100);
        EXPECT_EQ("signal 9, Killed", child.Ending());
        EXPECT_TRUE(child.KilledByStop());
    }
    // Signal 0 only asks whether the process exists. An ended child not yet waited for would still
    // answer 0, so -1 shows that it was reaped as well.
    EXPECT_EQ(-1, kill(pid, 0));
    EXPECT_TRUE(NoChildLeft());
}

// In a process group of its own, stopping it ends what it started too; in
// ours, it is stopped alone.
TEST(ChildProcess, StoppingEndsItsOwnProcessGroup)
{
    for (bool ownGroup : {true, false}) {
        SCOPED_TRACE(ownGroup ? "its own group" : "our group");
        // The script prints the process id of its background sleep, and wait keeps the shell alive
        // until it is stopped.
        CChildProcess::COptions options = Shell("sleep 300 & echo $!; wait");
        options.ownProcessGroup = ownGroup;
        options.stopGraceMs = 0;
        pid_t started;
        {
            // No call to Stop here: the destructor at the end of this block must do the stopping,
            // with the grace of 0 ms set above.
            CChildProcess child(options);
            EXPECT_EQ(getpgid(child.Pid()), ownGroup ? child.Pid() : getpgrp());
            std::string line;
            ASSERT_EQ(CChildProcess::ReadResult::kLine, child.ReadLine(line, Clock::now() + 30s));
            started = std::stoi(line);
        }
        // The sleep is a grandchild, which this program cannot wait for, so its end is polled for
        // up to 5 s. In our group it should survive, and is then killed below so as not to linger
        // for 300 s.
        const bool gone = ProcessEnded(started, ownGroup ? 5s : 0s);
        if (!gone)
            kill(started, SIGKILL);
        EXPECT_EQ(gone, ownGroup);
    }
}

// A child that does not read its input: a write that fills the pipe keeps
// its deadline; what is queued never waits, and stays queued.
TEST(ChildProcess, InputToAChildThatDoesNotReadNeverWaits)
{
    CChildProcess::COptions options = Options({"/bin/sleep", "300"});
    options.stopGraceMs = 50;
    CChildProcess child(options);
    // 1 << 20 is 1048576 bytes, far more than the 65536 a Linux pipe holds by default, so the
    // write must stall until its deadline.
    EXPECT_EQ(CChildProcess::WriteResult::kTimeout,
              child.Write(std::string(1 << 20, 'x'), Clock::now() + 100ms));
    // The pipe is already full, so a blocking write in any of these calls would hang; EndsByItself
    // turns that into a failure.
    ASSERT_TRUE(EndsByItself([&] {
        for (int i = 0; i < 16; ++i)
            child.QueueInput(std::string(1 << 16, 'y'));
        child.WriteWaitingInput();
        child.CloseInputWhenWritten();
    }));
    EXPECT_TRUE(child.InputWaiting());
    EXPECT_GE(child.InputDescriptor(), 0) << "closed only once written";
    child.Stop(50);
    EXPECT_EQ("signal 9, Killed", child.Ending());
    EXPECT_TRUE(NoChildLeft());
}

// What is queued reaches the child whole and in order as it reads, written
// whenever its pipe has room, and its input is closed once all is written.
TEST(ChildProcess, QueuedInputArrivesWholeAndThenEnds)
{
    CChildProcess child(Options({"/bin/cat"}));
    std::string sent;
    // About 209 kB in all, several times the default pipe size, so a single write cannot pass it
    // on.
    for (int i = 0; i < 20000; ++i)
        sent += "line " + std::to_string(i) + "\n";
    child.QueueInput(sent);
    child.CloseInputWhenWritten();
    EXPECT_TRUE(child.InputWaiting()) << "more than a pipe holds";
    std::string received;
    ASSERT_TRUE(EndsByItself([&] {
        for (;;) {
            // poll skips a descriptor of -1. Once nothing waits, the input is left out, as a
            // writable pipe would otherwise wake the loop again and again.
            pollfd fds[2] = {{child.Descriptor(CChildProcess::Stream::kOutput), POLLIN, 0},
                             {child.InputWaiting() ? child.InputDescriptor() : -1, POLLOUT, 0}};
            if (poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents)
                child.WriteWaitingInput();
            // cat ends its output only after its input ends, so leaving the loop here also depends
            // on the input having been closed. Reading must go on beside the writing, or cat would
            // block on a full output pipe and stop taking input.
            if (fds[0].revents && !child.ReadSome(CChildProcess::Stream::kOutput, received))
                return;
        }
    }));
    EXPECT_EQ(received, sent);
    EXPECT_EQ(child.InputDescriptor(), -1);
    EXPECT_TRUE(child.HasEnded(30000));
    EXPECT_EQ(child.Ending(), "exit status 0");
}

}  // namespace
