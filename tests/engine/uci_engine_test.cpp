#include "engine/uci_engine.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/child_process.h"
#include "engine/engine_error.h"

namespace {

const char* const kFake = FAKE_ENGINE;
const char* const kInitial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const int kGraceMs = 300;  // short, so that the failure cases end soon

// True when this process has no child left, running or unreaped.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

std::string TempPath()
{
    char pattern[] = "/tmp/uci_engine_test.XXXXXX";
    int fd = mkstemp(pattern);
    EXPECT_GE(fd, 0);
    close(fd);
    return pattern;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(UciEngine, HandshakeMovesAndQuit)
{
    const std::string log = TempPath();
    {
        CUciEngine engine({kFake, "--log", log, "e7e5", "e1g1", "none"}, 7, kGraceMs);
        EXPECT_EQ("Fake Engine 1.0", engine.Name());
        EXPECT_TRUE(engine.OffersSkillLevel());
        EXPECT_EQ("e7e5", engine.BestMove(kInitial, 123));
        EXPECT_EQ("e1g1", engine.BestMove("4k3/8/8/8/8/8/8/4K2R w K - 0 1", 50));
        EXPECT_EQ("", engine.BestMove("7k/5QQ1/8/8/8/8/8/4K3 b - - 0 1", 50));  // (none)
    }
    EXPECT_TRUE(NoChildLeft());
    const std::vector<std::string> expected = {"uci",
                                               "setoption name Skill Level value 7",
                                               "ucinewgame",
                                               "isready",
                                               std::string("position fen ") + kInitial,
                                               "go movetime 123",
                                               "position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1",
                                               "go movetime 50",
                                               "position fen 7k/5QQ1/8/8/8/8/8/4K3 b - - 0 1",
                                               "go movetime 50",
                                               "quit"};
    EXPECT_EQ(expected, Lines(log));
    std::remove(log.c_str());
}

TEST(UciEngine, NoSkillLevelForAnEngineWithoutTheOptionAndCarriageReturnsDropped)
{
    const std::string log = TempPath();
    {
        CUciEngine engine({kFake, "--log", log, "--no-skill", "--crlf", "a7a8q"}, 3, kGraceMs);
        EXPECT_EQ("Fake Engine 1.0", engine.Name());
        EXPECT_FALSE(engine.OffersSkillLevel());
        EXPECT_EQ("a7a8q", engine.BestMove(kInitial, 10));
    }
    const std::vector<std::string> lines = Lines(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("uci", lines[0]);
    EXPECT_EQ("ucinewgame", lines[1]);
    std::remove(log.c_str());
}

// Each engine fault is an error with a clear text, never a hang, and
// leaves no child process behind.
TEST(UciEngine, FaultsAreErrorsAndLeaveNoChild)
{
    const std::string fake = kFake;
    const struct {
        const char* name;
        std::vector<std::string> command;
        bool duringHandshake;
        std::string message;
    } cases[] = {
        {"missing program",
         {"/nonexistent/engine"},
         true,
         "Unable to start the engine /nonexistent/engine: No such file or directory"},
        {"not a program",
         {"/etc/passwd"},
         true,
         "Unable to start the engine /etc/passwd: Permission denied"},
        {"ends at once",
         {fake, "--exit-at-start", "5"},
         true,
         "The engine " + fake + " ended (exit status 5)"},
        {"never says uciok",
         {fake, "--no-uciok"},
         true,
         "The engine " + fake
             + " did not answer \"uci\" with \"uciok\" within 300 ms:"
               " is it a UCI chess engine?"},
        {"endless line",
         {fake, "--long-line"},
         true,
         "The engine wrote a line longer than 65536 bytes"},
        {"ends while thinking",
         {fake, "die"},
         false,
         "The engine " + fake + " ended (exit status 3)"},
        {"silent while thinking",
         {fake, "silent"},
         false,
         "The engine " + fake
             + " did not answer \"go movetime 100\" within 400 ms"
               " (its thinking time plus 300 ms)"},
    };
    for (const auto& c : cases) {
        std::string message = "(no error)";
        bool handshakeDone = false;
        try {
            CUciEngine engine(c.command, 20, kGraceMs);
            handshakeDone = true;
            engine.BestMove(kInitial, 100);
        } catch (const CEngineError& error) {
            message = error.message;
        }
        EXPECT_EQ(c.message, message) << c.name;
        EXPECT_EQ(!c.duringHandshake, handshakeDone) << c.name;
        EXPECT_TRUE(NoChildLeft()) << c.name;
    }
}

TEST(UciEngine, ABestMoveWithoutAMoveIsAnError)
{
    // The fake writes "bestmove " + reply: an empty reply gives no move.
    std::string message;
    try {
        CUciEngine engine({kFake, ""}, 20, kGraceMs);
        engine.BestMove(kInitial, 10);
    } catch (const CEngineError& error) {
        message = error.message;
    }
    EXPECT_EQ(std::string("The engine ") + kFake + " answered \"bestmove\" without a move",
              message);
}

TEST(ChildProcess, ArgumentsReachTheProgramAsTheyAre)
{
    CChildProcess child({"/usr/bin/printf", "%s|", "a b", "$HOME;*", "`id`"});
    std::string line;
    const auto deadline = CChildProcess::Clock::now() + std::chrono::seconds(30);
    // No line end: the last piece of output still comes out as a line.
    ASSERT_EQ(CChildProcess::ReadResult::Line, child.ReadLine(line, deadline));
    EXPECT_EQ("a b|$HOME;*|`id`|", line);
    EXPECT_EQ(CChildProcess::ReadResult::End, child.ReadLine(line, deadline));
    child.Stop(10000);
    EXPECT_EQ("exit status 0", child.Ending());
    EXPECT_TRUE(NoChildLeft());
}

TEST(ChildProcess, WritingToAChildThatHasEndedRaisesNoSignal)
{
    CChildProcess child({kFake, "--exit-at-start", "0"});
    std::string line;
    const auto deadline = CChildProcess::Clock::now() + std::chrono::seconds(30);
    ASSERT_EQ(CChildProcess::ReadResult::End, child.ReadLine(line, deadline));
    while (child.Ending() == "running" && CChildProcess::Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ("exit status 0", child.Ending());
    // Were SIGPIPE raised, it would end this test program.
    EXPECT_FALSE(child.Write("uci\n"));
    EXPECT_FALSE(child.Write("isready\n"));
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(0, sigismember(&pending, SIGPIPE));
}

TEST(ChildProcess, AChildThatIgnoresItsInputEndingIsKilled)
{
    pid_t pid;
    {
        CChildProcess child({kFake, "--no-uciok"});
        pid = child.Pid();
        ASSERT_TRUE(child.Write("uci\n"));
        std::string line;
        EXPECT_EQ(CChildProcess::ReadResult::Line,
                  child.ReadLine(line, CChildProcess::Clock::now() + std::chrono::seconds(30)));
        EXPECT_EQ(
            CChildProcess::ReadResult::Timeout,
            child.ReadLine(line, CChildProcess::Clock::now() + std::chrono::milliseconds(50)));
        child.Stop(100);
        EXPECT_EQ("signal 9, Killed", child.Ending());
    }
    EXPECT_EQ(-1, kill(pid, 0));
    EXPECT_TRUE(NoChildLeft());
}

}  // namespace
