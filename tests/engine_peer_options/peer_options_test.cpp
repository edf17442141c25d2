#include "engine_peer_options/peer_options.h"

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
        EXPECT_EQ(c.words, words.size());
    }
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
}
