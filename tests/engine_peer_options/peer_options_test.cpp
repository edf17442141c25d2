#include "engine_peer_options/peer_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool Parse(std::vector<const char*> args, CPeerOptions& options, std::string& error)
{
    args.insert(args.begin(), "engine_peer");
    return ParsePeerOptions((int)args.size(), args.data(), options, error);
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
        {{"server", "4000", "--skill", "1", "--skill", "20"}, true, "", 4000, "", 500, 20},
    };
    for (const auto& c : cases) {
        CPeerOptions options;
        std::string error;
        ASSERT_TRUE(Parse(c.args, options, error)) << error;
        EXPECT_FALSE(options.help);
        EXPECT_EQ(c.server, options.server);
        EXPECT_EQ(c.host, options.host);
        EXPECT_EQ(c.port, options.port);
        EXPECT_EQ(c.engine, options.engine);
        EXPECT_EQ(c.movetime, options.movetimeMs);
        EXPECT_EQ(c.skill, options.skill);
    }
    CPeerOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--help"}, options, error));
    EXPECT_TRUE(options.help);
}

TEST(PeerOptions, BadArgumentsSayWhatIsWrong)
{
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{}, "engine_peer: say server or client"},
        {{"serve", "4000"},
         "engine_peer: the first argument must be server or client, not \"serve\""},
        {{"server"}, "engine_peer: server needs a PORT"},
        {{"client", "4000"}, "engine_peer: client needs a HOST and a PORT"},
        {{"server", "4000", "5000"}, "engine_peer: unexpected argument \"5000\""},
        {{"server", "0"}, "engine_peer: the port must be a number from 1 to 65535, not \"0\""},
        {{"server", "65536"},
         "engine_peer: the port must be a number from 1 to 65535, not \"65536\""},
        {{"server", "40x"}, "engine_peer: the port must be a number from 1 to 65535, not \"40x\""},
        {{"server", "+40"}, "engine_peer: the port must be a number from 1 to 65535, not \"+40\""},
        {{"server", "4000", "--depth", "3"}, "engine_peer: unknown option --depth"},
        {{"server", "4000", "--engine"}, "engine_peer: --engine needs a value"},
        {{"server", "4000", "--engine", ""}, "engine_peer: --engine needs a path"},
        {{"server", "4000", "--movetime", "0"},
         "engine_peer: --movetime takes milliseconds from 1 to 3600000, not \"0\""},
        {{"server", "4000", "--movetime", "-5"},
         "engine_peer: --movetime takes milliseconds from 1 to 3600000, not \"-5\""},
        {{"server", "4000", "--skill", "21"},
         "engine_peer: --skill takes a level from 0 to 20, not \"21\""},
        {{"server", "4000", "--skill", "99999999999999999999"},
         "engine_peer: --skill takes a level from 0 to 20, not \"99999999999999999999\""},
    };
    for (const auto& c : cases) {
        CPeerOptions options;
        options.port = 77;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.error;
        EXPECT_EQ(c.error, error);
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
            EXPECT_NE(error.find(std::string("not \"") + value + "\""), std::string::npos) << error;
        }
    }
    for (const char* port : {"\t4000", "4000 ", "4000\n"}) {
        CPeerOptions options;
        std::string error;
        EXPECT_FALSE(Parse({"server", port}, options, error)) << port;
    }
}

}  // namespace
