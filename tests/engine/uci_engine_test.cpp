#include "engine/uci_engine.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_error.h"
#include "tests/support/child_state.h"

namespace {

const char* const FAKE = FAKE_ENGINE;
const char* const INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const int GRACE_MS = 300;  // short, so that the failure cases end soon
const int STOP_MS = 50;    // as short, for the engines that do not quit

// The engine's answer to "go" as text: the move, or "" for none.
std::string Best(CUciEngine& engine, const std::string& fen, int movetimeMs)
{
    std::string move;
    const CUciEngine::Answer answer = engine.BestMove(fen, movetimeMs, move);
    EXPECT_NE(CUciEngine::Answer::kHungUp, answer);
    return answer == CUciEngine::Answer::kMove ? move : "";
}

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
        CUciEngine engine({FAKE, "--log", log, "e7e5", "e1g1", "none"}, 7, GRACE_MS);
        EXPECT_EQ("Fake Engine 1.0", engine.Name());
        EXPECT_TRUE(engine.OffersSkillLevel());
        EXPECT_TRUE(engine.Notices().empty());
        EXPECT_EQ("e7e5", Best(engine, INITIAL, 123));
        EXPECT_EQ("e1g1", Best(engine, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 50));
        EXPECT_EQ("", Best(engine, "7k/5QQ1/8/8/8/8/8/4K3 b - - 0 1", 50));  // (none)
    }
    EXPECT_TRUE(NoChildLeft());
    const std::vector<std::string> expected = {"uci",
                                               "setoption name Skill Level value 7",
                                               "ucinewgame",
                                               "isready",
                                               std::string("position fen ") + INITIAL,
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
        CUciEngine engine({FAKE, "--log", log, "--no-skill", "--crlf", "a7a8q"}, 3, GRACE_MS);
        EXPECT_EQ("Fake Engine 1.0", engine.Name());
        EXPECT_FALSE(engine.OffersSkillLevel());
        EXPECT_EQ("a7a8q", Best(engine, INITIAL, 10));
    }
    const std::vector<std::string> lines = Lines(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("uci", lines[0]);
    EXPECT_EQ("ucinewgame", lines[1]);
    std::remove(log.c_str());
}

// Each engine fault is an error with a clear text and its kind, never a
// hang, however fast the engine writes, and leaves no child process behind.
TEST(UciEngine, FaultsAreErrorsAndLeaveNoChild)
{
    const std::string fake = FAKE;
    const struct {
        const char* name;
        std::vector<std::string> command;
        bool duringHandshake;
        EngineFailure kind;
        std::string message;
    } cases[] = {
        {"no program given", {}, true, EngineFailure::kNotFound, "No engine program given"},
        {"missing program",
         {"/nonexistent/engine"},
         true,
         EngineFailure::kNotFound,
         "Unable to start the engine /nonexistent/engine: No such file or directory"},
        {"not a program",
         {"/etc/passwd"},
         true,
         EngineFailure::kNotFound,
         "Unable to start the engine /etc/passwd: Permission denied"},
        {"ends at once",
         {fake, "--exit-at-start", "5"},
         true,
         EngineFailure::kEnded,
         "The engine " + fake + " ended (exit status 5)"},
        {"never says uciok",
         {fake, "--no-uciok"},
         true,
         EngineFailure::kTimedOut,
         "The engine " + fake
             + " did not answer \"uci\" with \"uciok\" within 300 ms:"
               " is it a UCI chess engine?"},
        {"writes lines without end instead of uciok",
         {"/usr/bin/yes"},
         true,
         EngineFailure::kTimedOut,
         "The engine /usr/bin/yes did not answer \"uci\" with \"uciok\" within 300 ms:"
         " is it a UCI chess engine?"},
        {"endless line",
         {fake, "--long-line"},
         true,
         EngineFailure::kProtocol,
         "The engine wrote a line longer than 65536 bytes"},
        {"ends while thinking",
         {fake, "die"},
         false,
         EngineFailure::kEnded,
         "The engine " + fake + " ended (exit status 3)"},
        {"closes its output while thinking and stays",
         {fake, "mute"},
         false,
         EngineFailure::kEnded,
         "The engine " + fake + " closed its output"},
        {"silent while thinking",
         {fake, "silent"},
         false,
         EngineFailure::kTimedOut,
         "The engine " + fake
             + " did not answer \"go movetime 100\" within 400 ms"
               " (its thinking time plus 300 ms)"},
        {"floods info lines while thinking",
         {fake, "flood"},
         false,
         EngineFailure::kTimedOut,
         "The engine " + fake
             + " did not answer \"go movetime 100\" within 400 ms"
               " (its thinking time plus 300 ms)"},
    };
    for (const auto& c : cases) {
        std::string message = "(no error)";
        EngineFailure kind = EngineFailure::kNotFound;
        bool handshakeDone = false;
        try {
            CUciEngine engine(c.command, 20, GRACE_MS, STOP_MS);
            handshakeDone = true;
            Best(engine, INITIAL, 100);
        } catch (const CEngineError& error) {
            message = error.message;
            kind = error.kind;
        }
        EXPECT_EQ(c.message, message) << c.name;
        EXPECT_EQ((int)c.kind, (int)kind) << c.name;
        EXPECT_EQ(!c.duringHandshake, handshakeDone) << c.name;
        EXPECT_TRUE(NoChildLeft()) << c.name;
    }
}

// An engine that stops reading its input fills the pipe: the write that
// cannot complete is an error within the grace, and the engine is still
// stopped (the "quit" that cannot be written is not waited for).
TEST(UciEngine, AnEngineThatStopsReadingIsAnErrorAndStillStops)
{
    std::string message;
    EngineFailure kind = EngineFailure::kNotFound;
    pid_t pid = -1;
    try {
        CUciEngine engine({FAKE, "--deaf"}, 20, GRACE_MS, STOP_MS);
        pid = engine.Pid();
        // Far more than a pipe holds.
        Best(engine, std::string(1 << 20, 'x'), 100);
    } catch (const CEngineError& error) {
        message = error.message;
        kind = error.kind;
    }
    EXPECT_EQ(std::string("The engine ") + FAKE + " did not read its input within 300 ms", message);
    EXPECT_EQ((int)EngineFailure::kTimedOut, (int)kind);
    EXPECT_NE(-1, pid);
    EXPECT_TRUE(NoChildLeft());
}

// The engine runs in a process group of its own and stopping it ends the
// group: what it started does not outlive it, and a process it started
// that holds its output open does not turn its end into a timeout.
TEST(UciEngine, WhatTheEngineStartsEndsWithIt)
{
    const std::string fake = FAKE;
    const struct {
        const char* reply;  // to the one "go"
        std::string message;
    } cases[] = {
        {"e7e5", ""},  // then quits when asked
        {"die", "The engine " + fake + " ended (exit status 3)"},
    };
    for (const auto& c : cases) {
        const std::string sleeperFile = TempPath();
        std::string message;
        try {
            CUciEngine engine({FAKE, "--sleeper", sleeperFile, c.reply}, 20, GRACE_MS, STOP_MS);
            Best(engine, INITIAL, 10);
        } catch (const CEngineError& error) {
            message = error.message;
        }
        EXPECT_EQ(c.message, message) << c.reply;
        pid_t sleeper = 0;
        std::ifstream(sleeperFile) >> sleeper;
        ASSERT_GT(sleeper, 0) << c.reply;
        EXPECT_TRUE(ProcessEnded(sleeper, std::chrono::seconds(5))) << c.reply;
        if (!ProcessEnded(sleeper, std::chrono::seconds(5)))
            kill(sleeper, SIGKILL);
        EXPECT_TRUE(NoChildLeft()) << c.reply;
        std::remove(sleeperFile.c_str());
    }
}

// "Skill Level" is found whatever the case of its name, sent as the engine
// spells it, and a level outside the range it declares is clamped to it,
// with a notice saying so.
TEST(UciEngine, TheSkillLevelOptionIsMatchedWithoutCaseAndClampedToItsRange)
{
    const struct {
        const char* optionLine;
        int skill;
        const char* setoption;  // "" when none is sent
        const char* notice;     // "" when none is given
    } cases[] = {
        {"option name skill level type spin default 5 min 1 max 10", 20,
         "setoption name skill level value 10",
         "The engine's skill level goes from 1 to 10: 20 is set as 10."},
        {"option name SKILL LEVEL type spin default 5 min 1 max 10", 0,
         "setoption name SKILL LEVEL value 1",
         "The engine's SKILL LEVEL goes from 1 to 10: 0 is set as 1."},
        {"option name Skill Level type spin default 5 min 1 max 10", 10,
         "setoption name Skill Level value 10", ""},
        {"option name Skill Level type spin default 3", 20, "setoption name Skill Level value 20",
         ""},
        {"option name Skill Level Extra type spin default 3 min 0 max 5", 20, "", ""},
    };
    for (const auto& c : cases) {
        const std::string log = TempPath();
        std::vector<std::string> notices;
        {
            CUciEngine engine({FAKE, "--log", log, "--skill-option", c.optionLine}, c.skill,
                              GRACE_MS, STOP_MS);
            notices = engine.Notices();
            EXPECT_EQ(c.setoption[0] != '\0', engine.OffersSkillLevel()) << c.optionLine;
        }
        const std::vector<std::string> lines = Lines(log);
        ASSERT_GE(lines.size(), 2u) << c.optionLine;
        EXPECT_EQ(c.setoption[0] != '\0' ? c.setoption : "ucinewgame", lines[1]) << c.optionLine;
        EXPECT_EQ(
            c.notice[0] != '\0' ? std::vector<std::string>{c.notice} : std::vector<std::string>{},
            notices)
            << c.optionLine;
        std::remove(log.c_str());
    }
}

TEST(UciEngine, TheEnginesNameIsKeptPrintable)
{
    CUciEngine engine({FAKE, "--name",
                       "\x1b]0;owned\x07"
                       "Evil\x1b[2J"},
                      20, GRACE_MS, STOP_MS);
    EXPECT_EQ("\\x1b]0;owned\\x07Evil\\x1b[2J", engine.Name());
}

// A hang-up of the watched descriptor while the engine thinks ends the
// wait at once, however long the thinking time: the engine is told to
// stop, then to quit.
TEST(UciEngine, AHangUpWhileTheEngineThinksStopsIt)
{
    const std::string log = TempPath();
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    {
        CUciEngine engine({FAKE, "--log", log, "think"}, 20, GRACE_MS, STOP_MS);
        std::thread leaver([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            close(pair[1]);
        });
        std::string move = "unchanged";
        const CUciEngine::Answer answer = engine.BestMove(INITIAL, 3600000, move, pair[0]);
        leaver.join();
        EXPECT_EQ((int)CUciEngine::Answer::kHungUp, (int)answer);
    }
    close(pair[0]);
    const std::vector<std::string> lines = Lines(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("go movetime 3600000", lines[lines.size() - 3]);
    EXPECT_EQ("stop", lines[lines.size() - 2]);
    EXPECT_EQ("quit", lines[lines.size() - 1]);
    EXPECT_TRUE(NoChildLeft());
    std::remove(log.c_str());
}

TEST(UciEngine, ABestMoveWithoutAMoveIsAnError)
{
    // The fake writes "bestmove " + reply: an empty reply gives no move.
    std::string message;
    try {
        CUciEngine engine({FAKE, ""}, 20, GRACE_MS, STOP_MS);
        Best(engine, INITIAL, 10);
    } catch (const CEngineError& error) {
        message = error.message;
    }
    EXPECT_EQ(std::string("The engine ") + FAKE + " answered \"bestmove\" without a move", message);
}

}  // namespace
