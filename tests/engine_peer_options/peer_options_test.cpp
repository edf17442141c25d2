#include "engine_peer_options/peer_options.h"

#include "engine_peer_options/engine_levels.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool Parse(std::vector<const char*> args, CPeerOptions& options, std::string& error)
{
    args.insert(args.begin(), "engine_peer");
    return ReadCommandLine((int)args.size(), args.data(), PEER_NAME, DescribePeerLine, options,
                           error)
           == ECommandRequest::kRun;
}

TEST(PeerOptions, RolesPortsAndOptions)
{
    const struct {
        std::vector<const char*> args;
        bool server;
        const char* host;
        int port;
        const char* engine;
        int movetime;
        int skill;
    } cases[] = {
        {{"server", "4000"}, true, "", 4000, "", 500, 20},
        {{"client", "example.lan", "65535"}, false, "example.lan", 65535, "", 500, 20},
        {{"server", "1", "--engine", "/opt/e x/engine", "--movetime", "50", "--skill", "0"},
         true,
         "",
         1,
         "/opt/e x/engine",
         50,
         0},
        {{"client", "--skill", "7", "127.0.0.1", "--movetime", "3600000", "4000"},
         false,
         "127.0.0.1",
         4000,
         "",
         3600000,
         7},
        // A mode's word in the place of a host is the host.
        {{"client", "server", "1"}, false, "server", 1, "", 500, 20},
        // A level sets the skill and the thinking time, its name in any case.
        {{"server", "4000", "--level", "Beginner"}, true, "", 4000, "", 50, 0},
        {{"server", "4000", "--level", "sTRONGEST"}, true, "", 4000, "", 2000, 20},
    };
    for (const auto& c : cases) {
        CPeerOptions options;
        std::string error;
        ASSERT_TRUE(Parse(c.args, options, error)) << error;
        EXPECT_EQ(c.server, options.server);
        EXPECT_EQ(c.host, options.host);
        EXPECT_EQ(c.port, options.port);
        EXPECT_EQ(c.engine, options.engine);
        EXPECT_EQ(c.movetime, options.movetimeMs);
        EXPECT_EQ(c.skill, options.skill);
    }
}

// On the clock: the time control, and the referee's events port its
// figures come from.
TEST(PeerOptions, TheClockAndItsFeed)
{
    CPeerOptions options;
    std::string error;
    ASSERT_TRUE(
        Parse({"client", "h", "4000", "--clock", "1+0", "--events", "4002"}, options, error))
        << error;
    EXPECT_EQ(CTimeControl(60, 0), options.clock);
    EXPECT_EQ(4002, options.eventsPort);
    ASSERT_TRUE(Parse({"server", "4000", "--clock", "0.5+2"}, options, error)) << error;
    EXPECT_EQ(CTimeControl(30, 2), options.clock);
    EXPECT_EQ(0, options.eventsPort);  // the engine peer keeps its own clock
    ASSERT_TRUE(Parse({"server", "4000"}, options, error)) << error;
    EXPECT_FALSE(options.clock);
}

TEST(PeerOptions, BadArgumentsSayWhatIsWrong)
{
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{}, "say server or client"},
        {{"serve", "4000"}, "unknown mode 'serve'"},
        {{"server"}, "server needs PORT"},
        {{"client", "4000"}, "client needs HOST and PORT"},
        {{"server", "4000", "5000"}, "unexpected argument '5000'"},
        {{"server", "0"}, "PORT must be a port number from 1 to 65535, not '0'"},
        {{"server", "65536"}, "PORT must be a port number from 1 to 65535, not '65536'"},
        {{"server", "40x"}, "PORT must be a port number from 1 to 65535, not '40x'"},
        {{"server", "+40"}, "PORT must be a port number from 1 to 65535, not '+40'"},
        {{"client", "", "4000"}, "HOST is empty"},
        {{"server", "4000", "--depth", "3"}, "unknown option '--depth'"},
        {{"server", "4000", "--level", "Grandmaster"},
         "--level must be Beginner, Casual, Intermediate, Advanced, Expert, Master or "
         "Strongest, not 'Grandmaster'"},
        {{"server", "4000", "--level", "Casual", "--skill", "3"},
         "--level sets the skill and the thinking time: give it without --skill and --movetime"},
        {{"server", "4000", "--movetime", "100", "--level", "Casual"},
         "--level sets the skill and the thinking time: give it without --skill and --movetime"},
        {{"server", "4000", "--level", ""}, "--level needs a level name"},
        {{"server", "4000", "--engine"}, "--engine needs a path"},
        {{"server", "4000", "--engine", ""}, "--engine needs a path"},
        {{"server", "4000", "--movetime", "0"},
         "--movetime must be milliseconds from 1 to 3600000, not '0'"},
        {{"server", "4000", "--movetime", "-5"},
         "--movetime must be milliseconds from 1 to 3600000, not '-5'"},
        {{"server", "4000", "--skill", "21"}, "--skill must be a level from 0 to 20, not '21'"},
        {{"server", "4000", "--skill", "99999999999999999999"},
         "--skill must be a level from 0 to 20, not '99999999999999999999'"},
        {{"server", "4000", "--skill", "1", "--skill", "20"}, "--skill is given twice"},
        {{"server", "4000", "--clock", "1"},
         "--clock must be BASE+INCREMENT, BASE in minutes (more than 0, at most 1440, with at most "
         "two decimals making whole seconds: 0.5, 3, 15), INCREMENT in seconds (0 to 3600), not "
         "'1'"},
        {{"client", "h", "4000", "--clock"}, "--clock needs a time control"},
        {{"client", "h", "4000", "--events", "4002"},
         "--events needs --clock: the engine takes the clock's figures from it"},
        {{"client", "h", "4000", "--clock", "1+0", "--events", "0"},
         "--events must be a port number from 1 to 65535, not '0'"},
    };
    for (const auto& c : cases) {
        CPeerOptions options;
        options.port = 77;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.error;
        EXPECT_EQ(std::string("engine_peer: ") + c.error + " (try 'engine_peer --help')", error);
        EXPECT_EQ(77, options.port);  // unchanged
    }
}

}  // namespace

namespace {

// Every number is read by one rule: ASCII digits and nothing else, so a
// blank or a NUL that a C library conversion would skip or stop at is
// refused wherever it stands.
TEST(PeerOptions, NumbersAreDigitsOnly)
{
    for (const char* option : {"--movetime", "--skill"}) {
        for (const char* value : {"\t5", " 5", "\n5", "5 ", "5\t"}) {
            SCOPED_TRACE(std::string(option) + testing::PrintToString(value));
            CPeerOptions options;
            std::string error;
            EXPECT_FALSE(Parse({"server", "4000", option, value}, options, error));
            EXPECT_NE(error.find("not " + Quoted(value)), std::string::npos) << error;
        }
    }
    for (const char* port : {"\t4000", "4000 ", "4000\n"}) {
        CPeerOptions options;
        std::string error;
        EXPECT_FALSE(Parse({"server", port}, options, error)) << port;
    }
}

}  // namespace

namespace {

// The words the launcher passes on give the engine peer the options it
// read: every option, the defaults left out.
TEST(PeerOptions, TheWordsOfTheOptionsReadBackTheSame)
{
    const struct {
        std::vector<const char*> given;
        size_t words;  // how many words pass them on
    } cases[] = {
        {{}, 0},
        {{"--engine", "/opt/an engine", "--movetime", "1", "--skill", "0", "--pgn", "g.pgn"}, 8},
        {{"--skill", "20", "--movetime", "500"}, 0},  // the defaults
        {{"--pgn", "-"}, 2},
        // A level is passed on by its name, as the table spells it.
        {{"--level", "master", "--engine", "e"}, 4},
    };
    for (const auto& c : cases) {
        std::vector<const char*> args = {"server", "4000"};
        args.insert(args.end(), c.given.begin(), c.given.end());
        CPeerOptions options;
        std::string error;
        ASSERT_TRUE(Parse(args, options, error)) << error;
        const std::vector<std::string> words = PeerOptionWords(options);
        std::vector<const char*> again = {"server", "4000"};
        for (const std::string& word : words)
            again.push_back(word.c_str());
        CPeerOptions read;
        ASSERT_TRUE(Parse(again, read, error)) << error;
        EXPECT_EQ(options.engine, read.engine);
        EXPECT_EQ(options.movetimeMs, read.movetimeMs);
        EXPECT_EQ(options.skill, read.skill);
        EXPECT_EQ(options.pgn, read.pgn);
        EXPECT_EQ(options.level, read.level);
        EXPECT_EQ(c.words, words.size());
    }
}

}  // namespace

namespace {

// The levels go from the weakest to the strongest: each is stronger than
// the one before in skill or thinking time, and neither falls; the ends are
// the engine's weakest and strongest skills.
TEST(EngineLevels, RiseFromBeginnerToStrongest)
{
    const std::vector<CEngineLevel>& levels = EngineLevels();
    ASSERT_GE(levels.size(), 5u);
    EXPECT_STREQ("Beginner", levels.front().name);
    EXPECT_STREQ("Strongest", levels.back().name);
    EXPECT_EQ(0, levels.front().skill);
    EXPECT_EQ(20, levels.back().skill);
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].name);
        EXPECT_GE(levels[i].skill, levels[i - 1].skill);
        EXPECT_GE(levels[i].movetimeMs, levels[i - 1].movetimeMs);
        EXPECT_TRUE(levels[i].skill > levels[i - 1].skill
                    || levels[i].movetimeMs > levels[i - 1].movetimeMs);
    }
    // Each is a level the engine peer's own options accept.
    for (const CEngineLevel& level : levels) {
        CPeerOptions options;
        std::string error;
        ASSERT_TRUE(Parse({"server", "1", "--skill", std::to_string(level.skill).c_str(),
                           "--movetime", std::to_string(level.movetimeMs).c_str()},
                          options, error))
            << error;
    }
}

TEST(EngineLevels, TheEnginesPlayerNameSaysTheLevel)
{
    EXPECT_EQ("Stockfish 15.1 (Beginner)", EnginePlayerName("Stockfish 15.1", "beginner"));
    EXPECT_EQ("Stockfish 15.1", EnginePlayerName("Stockfish 15.1", ""));
    EXPECT_EQ(nullptr, FindEngineLevel("Begin"));
    // The help lists every level with its setting.
    const std::string help = PeerHelp("engine_peer");
    for (const CEngineLevel& level : EngineLevels())
        EXPECT_NE(help.find(std::string(level.name) + " "), std::string::npos) << level.name;
    EXPECT_NE(help.find("Beginner      skill  0, 50 ms a move\n"), std::string::npos) << help;
}

}  // namespace

namespace {

// The manual page's table of levels is the table's: each row, in order,
// and nothing more.
TEST(EngineLevels, TheManualPageListsThem)
{
    std::ifstream page(COMPUTER_MAN_PAGE);
    ASSERT_TRUE(page) << COMPUTER_MAN_PAGE;
    std::stringstream text;
    text << page.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find(".SH LEVELS\n");
    ASSERT_NE(start, std::string::npos);
    const size_t from = all.find("l r r.\n", start);
    const size_t to = all.find(".TE\n", start);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
    std::string expected;
    for (const CEngineLevel& level : EngineLevels())
        expected += std::string(level.name) + "\t" + std::to_string(level.skill) + "\t"
                    + std::to_string(level.movetimeMs) + " ms\n";
    EXPECT_EQ(expected, all.substr(from + 7, to - from - 7));
}

}  // namespace

// The engine's name as the panel and the record show it: its program's
// name, whatever folder it is in, and its level.
TEST(PeerOptions, TheEnginesNameIsItsProgramsAndItsLevel)
{
    const struct {
        std::string engine;
        int skill;
        std::string name;
    } cases[] = {
        {"", 20, "Stockfish, level 20"},
        {"/usr/games/stockfish", 3, "Stockfish, level 3"},
        {"fruit", 0, "Fruit, level 0"},
        {"/opt/engines/Crafty-25", 20, "Crafty-25, level 20"},
        {"./my engine", 7, "My engine, level 7"},
    };
    for (const auto& c : cases) {
        CPeerOptions options;
        options.engine = c.engine;
        options.skill = c.skill;
        EXPECT_EQ(EngineName(options), c.name) << c.engine;
    }
    // A level by name is said by its name.
    CPeerOptions levelled;
    levelled.level = "Beginner";
    levelled.skill = 0;
    EXPECT_EQ("Stockfish (Beginner)", EngineName(levelled));
}
