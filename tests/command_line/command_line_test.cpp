/*
 * Checks how command lines are read, using two invented commands: one with modes and one with
 * plain words only. A describe function ties words and options to the fields of a struct, and Read
 * passes it to ReadCommandLine with the arguments under test. The tests then compare the request
 * returned, the error text and the fields. Each read starts from a newly made or reset struct, so
 * no value carries over from an earlier line.
 */
#include "command_line/command_line.h"

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line/version.h"

namespace {

// What the sample command's line holds.
struct CSample {
    bool fast = false;
    bool listen = false;
    bool join = false;
    int port = 0;
    // The defaults here and for colour are not zero or empty, so a test can tell a field left
    // alone from one that was cleared.
    int level = 5;
    std::string host;
    std::string colour = "red";
    std::string file;
    std::string tag;
};

// "sample [--fast] listen PORT [--level N]" or
// "sample [--fast] join HOST [PORT] [COLOUR] [--file FILE] [--tag TAG]";
// --fast does not go with join; a tag is at most 3 bytes, kept in capitals.
void DescribeSample(CCommandLine& line, CSample& sample)
{
    // Declared on the line itself and not on a mode, so it may stand before the mode or after it;
    // the table of wrong lines has both "--fast join h" and "join h --fast".
    line.Flag("--fast", sample.fast);
    CArguments& listen = line.Mode("listen");
    listen.Port("PORT", sample.port);
    // Both ends of the range are allowed: 0 is read as a level, while -1 and 10 are refused.
    listen.NumberOption("--level", "a level", 0, 9, sample.level);
    CArguments& join = line.Mode("join");
    join.Word("HOST", sample.host);
    // Optional words are taken by position, so a colour can only follow a port: in "join h x" the
    // x is judged as PORT, not as COLOUR.
    join.Port("PORT", sample.port, EGiven::kOptional);
    join.Choice("COLOUR", {"red", "green", "blue"}, sample.colour, EGiven::kOptional);
    join.TextOption("--file", "a file name", sample.file);
    // The reader returns the fault as text, or an empty string when it accepts the value. It gives
    // the reason alone; the command's name and the pointer to the help are added around it.
    join.ReadOption("--tag", "a tag", [&sample](const std::string& text) {
        if (text.size() > 3)
            return "--tag must be a tag of at most 3 bytes, not " + Quoted(text);
        sample.tag.clear();
        // The cast keeps bytes above 127 from reaching toupper as negative values, for which its
        // behaviour is undefined.
        for (char letter : text)
            sample.tag += (char)std::toupper((unsigned char)letter);
        return std::string();
    });
    // The rule both records which mode was given and judges the whole line; an empty string means
    // no objection. It holds sample and the two modes by reference, so they must live as long as
    // the rule can be run.
    line.Rule([&sample, &listen, &join] {
        sample.listen = listen.Given();
        sample.join = join.Given();
        // A line with no mode at all, empty or just "--fast", gets its message from here.
        if (!sample.listen && !sample.join)
            return std::string("say listen or join");
        return sample.fast && sample.join ? std::string("--fast goes with listen only")
                                          : std::string();
    });
}

// A line without modes: "plain FROM TO [--port PORT]".
struct CPlain {
    std::string from, to;
    int port = 0;
};

// The words are declared directly on the line, with no mode in front of them.
void DescribePlain(CCommandLine& line, CPlain& plain)
{
    line.Word("FROM", plain.from);
    line.Word("TO", plain.to);
    line.PortOption("--port", plain.port);
}

// The arguments come by value, so putting the name in front leaves the caller's table as it was.
// The same name serves as argv[0] and as the command's own name.
template <class Options>
ECommandRequest Read(const char* name, std::vector<const char*> args,
                     void (*describe)(CCommandLine&, Options&), Options& options,
                     std::string& error)
{
    args.insert(args.begin(), name);
    // The vector has no null pointer at its end, unlike the argv of main, so the count alone marks
    // where the arguments stop.
    return ReadCommandLine((int)args.size(), args.data(), name, describe, options, error);
}

TEST(CommandLine, AWrongLineIsSaidInOneLineWithAPointerToTheHelp)
{
    const struct {
        std::vector<const char*> args;
        const char* reason;  // between "sample: " and " (try 'sample --help')"
    } cases[] = {
        {{}, "say listen or join"},
        {{"--fast"}, "say listen or join"},
        {{"talk"}, "unknown mode 'talk'"},
        {{"4000", "listen"}, "unknown mode '4000'"},
        {{"--slow", "listen", "1"}, "unknown option '--slow'"},
        {{"listen", "1", "-s"}, "unknown option '-s'"},
        {{"listen", "--", "1"}, "unknown option '--'"},
        {{"listen"}, "listen needs PORT"},
        {{"join"}, "join needs HOST"},
        {{"listen", "1", "2"}, "unexpected argument '2'"},
        {{"listen", "1", "join"}, "unexpected argument 'join'"},
        {{"join", "h", "1", "red", "x"}, "unexpected argument 'x'"},
        // A value shown as given, on one line.
        {{"join", "h", "1", "line\nbreak"},
         "COLOUR must be red, green or blue, not 'line\\x0abreak'"},
        {{"join", "h", "1", "Red"}, "COLOUR must be red, green or blue, not 'Red'"},
        {{"join", ""}, "HOST is empty"},
        {{"listen", "1", "--level", "10"}, "--level must be a level from 0 to 9, not '10'"},
        {{"listen", "1", "--level", "-1"}, "--level must be a level from 0 to 9, not '-1'"},
        {{"listen", "1", "--level"}, "--level needs a level from 0 to 9"},
        {{"listen", "1", "--level", ""}, "--level needs a level from 0 to 9"},
        {{"listen", "1", "--level", "1", "--level", "2"}, "--level is given twice"},
        {{"listen", "--level", "--fast", "1"}, "--level needs a level from 0 to 9"},
        {{"--fast", "listen", "1", "--fast"}, "--fast is given twice"},
        {{"--fast=no", "listen", "1"}, "--fast takes no value"},
        {{"listen", "1", "--fast=false"}, "--fast takes no value"},
        {{"join", "h", "--file"}, "--file needs a file name"},
        {{"join", "h", "--file", ""}, "--file needs a file name"},
        // An option read by the program's own reader: its fault, as it says it.
        {{"join", "h", "--tag", "abcd"}, "--tag must be a tag of at most 3 bytes, not 'abcd'"},
        {{"join", "h", "--tag"}, "--tag needs a tag"},
        {{"join", "h", "--tag", ""}, "--tag needs a tag"},
        {{"join", "h", "--tag", "a", "--tag", "b"}, "--tag is given twice"},
        {{"listen", "1", "--tag", "a"}, "unknown option '--tag'"},
        // An option of another mode is none of this one's.
        {{"join", "h", "--level", "1"}, "unknown option '--level'"},
        {{"listen", "1", "--file", "f"}, "unknown option '--file'"},
        // The program's own rule, once the rest is right.
        {{"--fast", "join", "h"}, "--fast goes with listen only"},
        {{"join", "h", "--fast"}, "--fast goes with listen only"},
    };
    for (const auto& c : cases) {
        CSample sample;
        // No line in the table gives 77, so any write to the port shows. "listen 1 --level 10" has
        // a good port before its fault, and the port must still be 77 afterwards.
        sample.port = 77;
        std::string error;
        std::string shown;
        // Brackets make empty arguments and those with spaces visible in a failure message.
        for (const char* arg : c.args)
            shown += std::string(" [") + arg + "]";
        EXPECT_EQ(ECommandRequest::kMisuse, Read("sample", c.args, DescribeSample, sample, error))
            << shown;
        EXPECT_EQ(std::string("sample: ") + c.reason + " (try 'sample --help')", error) << shown;
        EXPECT_EQ(77, sample.port) << shown << ": the options are set only when the line is right";
    }
}

// A port is a whole number from 1 to 65535, of ASCII digits alone, in its
// place or after an option alike.
TEST(CommandLine, APortIsANumberFrom1To65535)
{
    // Each text is tried twice, as the value of --port and as the word PORT. The last one is far
    // too long for an int and must be refused, not wrapped into the range.
    for (const char* bad :
         {"0", "65536", "-5", "+5", " 5", "5 ", "5x", "x", "0x10", "", "99999999999999999999"}) {
        const std::string rule =
            std::string("must be a port number from 1 to 65535, not '") + bad + "'";
        CPlain plain;
        std::string error;
        EXPECT_EQ(ECommandRequest::kMisuse,
                  Read("plain", {"a", "b", "--port", bad}, DescribePlain, plain, error));
        // An empty option value counts as missing and gets the "needs" message, while an empty
        // PORT word is quoted as '' like any other bad port.
        EXPECT_EQ(*bad ? "plain: --port " + rule + " (try 'plain --help')"
                       : "plain: --port needs a port number from 1 to 65535 (try 'plain --help')",
                  error);
        CSample sample;
        EXPECT_EQ(ECommandRequest::kMisuse,
                  Read("sample", {"join", "h", bad}, DescribeSample, sample, error));
        EXPECT_EQ("sample: PORT " + rule + " (try 'sample --help')", error);
    }
    for (const char* good : {"1", "65535", "00080"}) {
        CPlain plain;
        std::string error;
        EXPECT_EQ(ECommandRequest::kRun,
                  Read("plain", {"a", "b", "--port", good}, DescribePlain, plain, error));
        // Leading zeros do not make a number octal: "00080" is port 80.
        EXPECT_EQ(std::stoi(good), plain.port);
    }
}

TEST(CommandLine, ReadsWordsOptionsAndModes)
{
    CSample sample;
    std::string error;
    // Both numbers lie at an end of their range, and level 0 differs from the default 5, so the
    // check proves it was written.
    ASSERT_EQ(ECommandRequest::kRun, Read("sample", {"--fast", "listen", "65535", "--level", "0"},
                                          DescribeSample, sample, error))
        << error;
    EXPECT_TRUE(sample.fast && sample.listen && !sample.join);
    EXPECT_EQ(65535, sample.port);
    EXPECT_EQ(0, sample.level);

    // Without the reset, fast and listen would still be true from the first line.
    sample = CSample();
    ASSERT_EQ(ECommandRequest::kRun,
              Read("sample", {"join", "--file", "a b", "server", "1", "blue", "--tag", "x-y"},
                   DescribeSample, sample, error))
        << error;
    EXPECT_TRUE(sample.join && !sample.listen && !sample.fast);
    // A mode's word where a word of the mode stands is that word.
    EXPECT_EQ("server", sample.host);
    EXPECT_EQ(1, sample.port);
    EXPECT_EQ("blue", sample.colour);
    EXPECT_EQ("a b", sample.file);
    EXPECT_EQ("X-Y", sample.tag);  // as its reader made it

    sample = CSample();
    // The value may also be joined to the option by an equals sign.
    ASSERT_EQ(ECommandRequest::kRun,
              Read("sample", {"join", "listen", "--file=x"}, DescribeSample, sample, error))
        << error;
    EXPECT_EQ("listen", sample.host);
    EXPECT_EQ(0, sample.port);
    EXPECT_EQ("red", sample.colour);  // as it was
    EXPECT_EQ("x", sample.file);
}

// With no mode to name, a missing word is answered by listing both words, whether one or none was
// given; in a mode the message is of the form "listen needs PORT". An option and its value do not
// count as words.
TEST(CommandLine, ALineWithoutModesNamesWhatItNeeds)
{
    // The words given, and what is said of them.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{}, "say FROM and TO"},
        {{"a"}, "say FROM and TO"},
        {{"a", "--port", "1"}, "say FROM and TO"},
        {{"a", "b", "c"}, "unexpected argument 'c'"},
        {{"a", "b", "--port", "0"}, "--port must be a port number from 1 to 65535, not '0'"},
        {{"a", "b", "--port"}, "--port needs a port number from 1 to 65535"},
    };
    for (const auto& [args, said] : cases) {
        CPlain plain;
        std::string error;
        EXPECT_EQ(ECommandRequest::kMisuse, Read("plain", args, DescribePlain, plain, error));
        EXPECT_EQ(std::string("plain: ") + said + " (try 'plain --help')", error);
    }
}

// --help and --version are answered wherever they stand, whatever else the
// line holds, the first of them found.
TEST(CommandLine, HelpAndVersionAnywhere)
{
    // Help wins over a bad port and even where --level expects its value. Only the exact spellings
    // count, so "--helps" and "-help" are ordinary unknown options.
    const struct {
        std::vector<const char*> args;
        ECommandRequest request;
    } cases[] = {
        {{"--help"}, ECommandRequest::kHelp},
        {{"-h"}, ECommandRequest::kHelp},
        {{"talk", "-h"}, ECommandRequest::kHelp},
        {{"listen", "0", "--level", "--help"}, ECommandRequest::kHelp},
        {{"join", "h", "--file", "--version"}, ECommandRequest::kVersion},
        {{"--version", "--help"}, ECommandRequest::kVersion},
        {{"--bogus", "--version"}, ECommandRequest::kVersion},
        {{"--helps"}, ECommandRequest::kMisuse},
        {{"-help"}, ECommandRequest::kMisuse},
    };
    for (const auto& c : cases) {
        CSample sample;
        std::string error;
        EXPECT_EQ(c.request, Read("sample", c.args, DescribeSample, sample, error))
            << c.args.back();
    }
}

// Messages use the last part of argv[0], after any directories, and not the name passed in by the
// program.
TEST(CommandLine, NamesTheCommandAsItWasStarted)
{
    for (const char* argv0 : {"/usr/games/velmora-sample", "velmora-sample", "./velmora-sample"}) {
        const char* argv[] = {argv0, "talk"};
        CSample sample;
        std::string error;
        EXPECT_EQ(ECommandRequest::kMisuse,
                  ReadCommandLine(2, argv, "sample", DescribeSample, sample, error));
        EXPECT_EQ("velmora-sample: unknown mode 'talk' (try 'velmora-sample --help')", error);
    }
    // An empty argv[0] offers no name, so the one passed to ReadCommandLine is used instead.
    const char* argv[] = {"", "talk"};
    CSample sample;
    std::string error;
    ReadCommandLine(2, argv, "sample", DescribeSample, sample, error);
    EXPECT_EQ("sample: unknown mode 'talk' (try 'sample --help')", error);
}

TEST(CommandLine, TheVersionLineNamesTheCommandAndTheGame)
{
    // regex_match must cover the whole line, so extra text before or after fails. The numbers are
    // left open, so a new version does not break the test.
    EXPECT_TRUE(std::regex_match(VersionLine("velmora-watch"),
                                 std::regex(R"(velmora-watch \(Velmora chess\) \d+\.\d+\.\d+)")))
        << VersionLine("velmora-watch");
}

}  // namespace
