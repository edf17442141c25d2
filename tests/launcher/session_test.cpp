#include "programs/launcher/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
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

}  // namespace
