#include "command_line/program_main.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

struct COptions {
    std::string word;
};

// Takes one plain word.
void Describe(CCommandLine& line, COptions& options) { line.Word("WORD", options.word); }

std::string Help(const std::string& command)
{
    return "usage: " + command + " WORD\nsays a word\n";
}

// Two kinds of failure, both reported through their base.
struct CFirstFailure : CFailure {
    using CFailure::CFailure;
};
struct CSecondFailure : CFailure {
    using CFailure::CFailure;
};

// What a program run through ProgramMain exits with and writes.
struct COutcome {
    int status;
    std::string out;
    std::string err;
};

// The word given runs as: "fine" status 7, "first" and "second" a failure
// of those kinds, "fatal" a CFatalError, "memory" a std::bad_alloc,
// "other" a failure of a kind not reported.
int RunWord(const COptions& options)
{
    if (options.word == "first")
        throw CFirstFailure("the first went wrong");
    if (options.word == "second")
        throw CSecondFailure("the second went wrong");
    if (options.word == "fatal")
        throw CFatalError("fatal text\n");
    if (options.word == "memory")
        throw std::bad_alloc();
    if (options.word == "other")
        throw std::runtime_error("other");
    return 7;
}

// Sends what a stream writes to a text instead, while it lives.
class CCapture {
public:
    explicit CCapture(std::ostream& captured) : stream(captured), old(captured.rdbuf(text.rdbuf()))
    {
    }
    ~CCapture() { stream.rdbuf(old); }
    CCapture(const CCapture&) = delete;
    CCapture& operator=(const CCapture&) = delete;

    std::string Text() const { return text.str(); }

private:
    std::ostringstream text;
    std::ostream& stream;
    std::streambuf* old;
};

// ProgramMain of the test's program, given one word or none.
COutcome Main(const char* word)
{
    const char* argv[] = {"test", word, nullptr};
    CCapture out(std::cout), err(std::cerr);
    const int status = ProgramMain(word ? 2 : 1, argv, "test", Help, Describe, RunWord);
    return {status, out.Text(), err.Text()};
}

TEST(ProgramMain, AnswersTheCommandLine)
{
    const struct {
        const char* word;
        COutcome outcome;
    } cases[] = {
        {nullptr, {2, "", "test: say WORD (try 'test --help')\n"}},
        {"-x", {2, "", "test: unknown option '-x' (try 'test --help')\n"}},
        {"--help", {0, "usage: test WORD\nsays a word\n", ""}},
        {"-h", {0, "usage: test WORD\nsays a word\n", ""}},
        {"--version", {0, VersionLine("test") + "\n", ""}},
        {"fine", {7, "", ""}},
        {"first", {1, "", "the first went wrong\n"}},
        {"second", {1, "", "the second went wrong\n"}},
    };
    for (const auto& c : cases) {
        const COutcome outcome = Main(c.word);
        const std::string name = c.word ? c.word : "(none)";
        EXPECT_EQ(c.outcome.status, outcome.status) << name;
        EXPECT_EQ(c.outcome.out, outcome.out) << name;
        EXPECT_EQ(c.outcome.err, outcome.err) << name;
    }
}

TEST(ProgramMain, AFailureOfAnotherKindIsNotReported)
{
    EXPECT_THROW(Main("other"), std::runtime_error);
}

TEST(ProgramMainDeathTest, MemoryFailuresEndTheProcess)
{
    EXPECT_EXIT(Main("fatal"), testing::ExitedWithCode(1), "^fatal text\n$");
    EXPECT_EXIT(Main("memory"), testing::ExitedWithCode(1), "^Not sufficient memory.\n$");
}

}  // namespace
