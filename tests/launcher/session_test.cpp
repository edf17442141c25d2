#include "programs/launcher/session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "output/bounded_output.h"
#include "programs/launcher/shared_output.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pipe.h"

namespace {

// Everything written to a pipe until its write end closes, read on a
// thread of its own; when the text first holds trigger, the file flag is
// made (a program of the session may wait for it).
class CCapture {
public:
    CCapture(const std::string& trigger, const std::string& flag)
    {
        text = std::async(std::launch::async, [this, trigger, flag] {
            std::string read;
            bool made = false;
            for (std::string some; !(some = pipe.ReadSome()).empty();) {
                read += some;
                if (!made && !trigger.empty() && read.find(trigger) != std::string::npos) {
                    std::ofstream(flag.c_str()).put('\n');
                    made = true;
                }
            }
            return read;
        });
    }
    ~CCapture()
    {
        pipe.CloseWrite();
        if (text.valid())
            text.wait();
    }
    CCapture(const CCapture&) = delete;
    CCapture& operator=(const CCapture&) = delete;

    int WriteEnd() const { return pipe.ends[1]; }
    std::string Text()
    {
        pipe.CloseWrite();
        return text.get();
    }

private:
    CTestPipe pipe;
    std::future<std::string> text;
};

// A program of the session: a shell script run in the test's folder.
CProgramStart Script(const std::string& name, const std::string& script, const std::string& cwd)
{
    CProgramStart start;
    start.name = name;
    start.window = false;
    start.path = "/bin/sh";
    start.args = {"-c", script};
    start.cwd = cwd;
    start.terminalInput = false;
    return start;
}

// The shell's wait for a file to be made.
std::string Await(const std::string& file)
{
    return "until [ -e " + file + " ]; do sleep 0.01; done; ";
}

struct CSharingCase {
    const char* what;
    int holdMs;
    std::string white, black;  // the two programs' scripts, white started first
    std::string trigger;       // made the file "shown" once the launcher's error holds it
    std::string shown;         // the launcher's error at the end
    int status;
};

// Two programs that write on their standard error at once: each line on
// the launcher's is one program's, after that program's name.
TEST(Session, TwoProgramsNeverShareALine)
{
    const CSharingCase cases[] = {
        {"a line written in pieces while the other writes a whole one", 20000,
         "printf 'Connection to the X display ' >&2; : >a; " + Await("b")
             + "printf ':30 lost.\\n' >&2",
         Await("a") + "printf 'Connection to the X display :31 lost.\\n' >&2; : >b", "",
         "white: Connection to the X display :30 lost.\nblack: Connection to the X display :31 "
         "lost.\n",
         0},
        {"a prompt left open: the other's line waits a moment, then the prompt's line ends", 100,
         "printf 'Entrez le port: ' >&2; : >a; " + Await("shown") + "printf '4000\\n' >&2",
         Await("a") + "printf 'Je suis la\\n' >&2", "black: Je suis la\n",
         "white: Entrez le port: \nblack: Je suis la\nwhite: 4000\n", 0},
        {"the launcher's own line while a program's line is open", 100,
         "printf 'half a line' >&2; : >a; exec sleep 30", Await("a") + "kill -9 $$", "",
         "white: half a line\nvelmora: black was ended by signal 9 (Killed).\n", 128 + 9},
    };
    for (const CSharingCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir folder;
        CCapture output("", "");
        CCapture errors(c.trigger, folder.File("shown"));
        int status = -1;
        {
            CBoundedOutput standardOutput(output.WriteEnd());
            CBoundedOutput standardError(errors.WriteEnd());
            CSharedOutput sharedOutput(standardOutput, c.holdMs);
            CSharedOutput sharedError(standardError, c.holdMs);
            CSession session(true, sharedOutput, sharedError);
            session.Start(Script("white", c.white, folder.path));
            session.Start(Script("black", c.black, folder.path));
            status = session.Run();
        }
        EXPECT_EQ(errors.Text(), c.shown);
        EXPECT_EQ(output.Text(), "");
        EXPECT_EQ(status, c.status);
    }
}

struct CInputCase {
    const char* what;
    std::string answers;  // written to the program at its start
    std::string typed;    // on the launcher's input, for the program
};

// A program that never reads its input: the answers written to it at its
// start and the typing the launcher passes on wait for it, and nothing
// else does: the other program's lines go on, and its end ends the
// session.
TEST(Session, AProgramThatNeverReadsItsInputHoldsNothingBack)
{
    const CInputCase cases[] = {
        {"answers longer than a pipe holds", std::string(256 * 1024, 'a'), ""},
        {"typing longer than a pipe holds", "", std::string(1024 * 1024, 't')},
    };
    for (const CInputCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir folder;
        CCapture output("", "");
        CCapture errors("", "");
        // The launcher's input: a pipe the test writes c.typed to.
        CTestPipe typing;
        const int ownInput = dup(STDIN_FILENO);
        ASSERT_GE(ownInput, 0);
        ASSERT_EQ(dup2(typing.ends[0], STDIN_FILENO), STDIN_FILENO);
        typing.CloseRead();
        // Once this much is typed, the launcher has taken more than the
        // program's input pipe holds (the two pipes are alike): "typed".
        const int typedInto = typing.ends[1];
        const size_t takenAll = 2 * (size_t)fcntl(typedInto, F_GETPIPE_SZ) + 1;
        const std::string typedFlag = folder.File("typed");
        std::future<void> typist =
            std::async(std::launch::async, [&c, typedInto, takenAll, typedFlag] {
                size_t done = 0;
                while (done < c.typed.size()) {
                    const ssize_t n = write(typedInto, c.typed.data() + done,
                                            std::min<size_t>(4096, c.typed.size() - done));
                    if (n <= 0)
                        return;  // the launcher's input was closed
                    done += (size_t)n;
                    if (done >= takenAll && done - (size_t)n < takenAll)
                        std::ofstream(typedFlag.c_str()).put('\n');
                }
            });

        CProgramStart white = Script("white", "echo $$ >pid; : >a; exec sleep 300", folder.path);
        white.window = true;
        white.answers = c.answers;
        white.terminalInput = !c.typed.empty();
        const CProgramStart black =
            Script("black", Await(c.typed.empty() ? "a" : "typed") + "printf 'black is done\\n'",
                   folder.path);
        std::future<int> status = std::async(std::launch::async, [&] {
            CBoundedOutput standardOutput(output.WriteEnd());
            CBoundedOutput standardError(errors.WriteEnd());
            CSharedOutput sharedOutput(standardOutput);
            CSharedOutput sharedError(standardError);
            CSession session(true, sharedOutput, sharedError);
            session.Start(white);
            session.Start(black);
            return session.Run();
        });
        const bool ended = status.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!ended) {
            // Held: the program that never reads is ended, which frees it.
            std::ifstream pidFile(folder.File("pid"));
            pid_t pid = 0;
            if (pidFile >> pid && pid > 0)
                kill(pid, SIGKILL);
        }
        EXPECT_TRUE(ended) << "the session was held by its program's input";
        EXPECT_EQ(status.get(), 0);
        ASSERT_EQ(dup2(ownInput, STDIN_FILENO), STDIN_FILENO);
        close(ownInput);
        typist.get();
        EXPECT_EQ(output.Text(), "black: black is done\n");
        EXPECT_EQ(errors.Text(), "");
    }
}

// The panel: its end leaves the game as it is; a failure, with a report
// asked for, keeps the panel running while the others end, writes the
// report to its input and waits for its end; a normal end, or a failure
// without a report asked for, ends it with the rest.
TEST(Session, ThePanelOutlivesAFailureToReportIt)
{
    const struct {
        const char* what;
        std::string panel, white;  // the panel is started first, then white's window
        bool report;
        std::string reported;  // what the panel read on its input
        std::string shown;     // the launcher's error at the end
        int status;
    } cases[] = {
        {"a failure, reported", ": >up; exec cat >reported",
         Await("up") + "echo 'the engine is missing' >&2; exit 3", true,
         "the terminal's last lines\n", "white: the engine is missing\n", 3},
        {"a failure, no report asked for", ": >up; exec cat >reported", Await("up") + "exit 3",
         false, "", "", 3},
        {"a normal end", ": >up; exec cat >reported", Await("up") + "exit 0", true, "", "", 0},
        {"the panel closed first: the game goes on", ": >reported; : >gone",
         Await("gone") + "sleep 0.3; echo 'still playing' >&2", true, "", "white: still playing\n",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir folder;
        CCapture output("", "");
        CCapture errors("", "");
        int status = -1;
        bool shown = false;
        {
            CBoundedOutput standardOutput(output.WriteEnd());
            CBoundedOutput standardError(errors.WriteEnd());
            CSharedOutput sharedOutput(standardOutput);
            CSharedOutput sharedError(standardError);
            CSession session(true, sharedOutput, sharedError);
            if (c.report)
                session.KeepPanelOnFailure(
                    [] { return std::string("the terminal's last lines\n"); });
            CProgramStart panel = Script("panel", c.panel, folder.path);
            panel.panel = true;
            session.Start(panel);
            CProgramStart white = Script("white", c.white, folder.path);
            white.window = true;  // ended at once when the game ends
            session.Start(white);
            status = session.Run();
            shown = session.FailureShownInPanel();
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(shown, !c.reported.empty());
        EXPECT_EQ(errors.Text(), c.shown);
        std::ifstream file(folder.File("reported"));
        const std::string reported((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
        EXPECT_EQ(reported, c.reported);
    }
}

}  // namespace
