#include "programs/launcher/launch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CRefusal {
    std::vector<std::string> args;
    std::string error;  // the whole one-line error
};

TEST(LaunchOptions, RefusesWithAOneLineReason)
{
    const CRefusal refusals[] = {
        {{"chess"}, "velmora: unknown mode \"chess\""},
        {{"--fast"}, "velmora: unknown option --fast"},
        {{"server", "-v"}, "velmora: unknown option -v"},
        {{"computer", "blue"}, "velmora: the colour is white or black, not \"blue\""},
        {{"computer", "White"}, "velmora: the colour is white or black, not \"White\""},
        {{"server", "0"}, "velmora: the port must be a number from 1 to 65535, not \"0\""},
        {{"server", "65536"}, "velmora: the port must be a number from 1 to 65535, not \"65536\""},
        {{"server", "4000x"}, "velmora: the port must be a number from 1 to 65535, not \"4000x\""},
        {{"server", "+4000"}, "velmora: the port must be a number from 1 to 65535, not \"+4000\""},
        {{"client", "h", "99999999999"},
         "velmora: the port must be a number from 1 to 65535, not \"99999999999\""},
        {{"watch", "h", "0"}, "velmora: the port must be a number from 1 to 65535, not \"0\""},
        {{"watch", "h"}, "velmora: watch needs a HOST and a PORT"},
        {{"watch"}, "velmora: watch needs a HOST and a PORT"},
        {{"server", "4000", "4001"}, "velmora: unexpected argument \"4001\""},
        {{"client", "h", "1", "2"}, "velmora: unexpected argument \"2\""},
        {{"client", "two words"}, "velmora: a host name is one word, not \"two words\""},
        {{"client", ""}, "velmora: a host name is one word, not \"\""},
        {{"client", "--watch"}, "velmora: --watch has no meaning with client"},
        {{"server", "--watch"}, "velmora: --watch has no meaning with server"},
        {{"watch", "h", "1", "--no-referee"}, "velmora: --no-referee has no meaning with watch"},
        {{"--watch", "--no-referee"},
         "velmora: --watch needs the referee: the spectators watch through it"},
        {{"--no-referee", "computer"}, "velmora: --no-referee has no meaning with computer"},
        // The spectator port is the game port + 1.
        {{"server", "65535"},
         "velmora: port 65535 leaves no spectator port (the game port + 1): choose a lower one"},
    };
    for (const CRefusal& refusal : refusals) {
        CLaunchOptions options;
        std::string error;
        EXPECT_EQ(ParseLaunchOptions(refusal.args, options, error), LaunchRequest::kMisuse)
            << refusal.error;
        EXPECT_EQ(error, refusal.error);
    }
}

TEST(LaunchOptions, ComputerOptionsAreCheckedBeforeAnythingStarts)
{
    // The engine peer's own reader judges them; its texts name the value.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"computer", "--skill", "99"},
                                               {"computer", "black", "--movetime", "0"},
                                               {"computer", "--bogus"},
                                               {"computer", "white", "extra"},
                                               {"computer", "--engine"}}) {
        CLaunchOptions options;
        std::string error;
        EXPECT_EQ(ParseLaunchOptions(args, options, error), LaunchRequest::kMisuse) << args.back();
        EXPECT_NE(error.find(args.back()), std::string::npos) << error;
    }
}

TEST(LaunchOptions, ReadsEachMode)
{
    CLaunchOptions options;
    std::string error;
    ASSERT_EQ(ParseLaunchOptions({}, options, error), LaunchRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kTwoWindows);
    EXPECT_FALSE(options.noReferee || options.watch);

    ASSERT_EQ(ParseLaunchOptions({"--watch"}, options, error), LaunchRequest::kRun);
    EXPECT_TRUE(options.watch);

    ASSERT_EQ(ParseLaunchOptions({"computer", "black", "--skill", "3", "--movetime", "2000"},
                                 options, error),
              LaunchRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kComputer);
    EXPECT_FALSE(options.playerIsWhite);
    EXPECT_EQ(options.engineArgs, (std::vector<std::string>{"--skill", "3", "--movetime", "2000"}));

    ASSERT_EQ(ParseLaunchOptions({"computer", "--pgn", "game.pgn"}, options, error),
              LaunchRequest::kRun);
    EXPECT_EQ(options.engineArgs, (std::vector<std::string>{"--pgn", "game.pgn"}));

    ASSERT_EQ(ParseLaunchOptions({"computer"}, options, error), LaunchRequest::kRun);
    EXPECT_TRUE(options.playerIsWhite);
    EXPECT_TRUE(options.engineArgs.empty());

    ASSERT_EQ(ParseLaunchOptions({"server"}, options, error), LaunchRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kServer);
    EXPECT_EQ(options.port, 0);  // a free one is taken
    ASSERT_EQ(ParseLaunchOptions({"server", "65535", "--no-referee"}, options, error),
              LaunchRequest::kRun);
    EXPECT_EQ(options.port, 65535);
    EXPECT_TRUE(options.noReferee);

    ASSERT_EQ(ParseLaunchOptions({"client", "192.168.1.20"}, options, error), LaunchRequest::kRun);
    EXPECT_EQ(options.host, "192.168.1.20");
    EXPECT_EQ(options.port, 0);  // asked on the terminal
    ASSERT_EQ(ParseLaunchOptions({"client", "h", "1"}, options, error), LaunchRequest::kRun);
    EXPECT_EQ(options.port, 1);

    ASSERT_EQ(ParseLaunchOptions({"watch", "h", "4001"}, options, error), LaunchRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kWatch);
    EXPECT_EQ(options.host, "h");
    EXPECT_EQ(options.port, 4001);
}

TEST(LaunchOptions, HelpAndVersion)
{
    CLaunchOptions options;
    std::string error;
    EXPECT_EQ(ParseLaunchOptions({"--help"}, options, error), LaunchRequest::kHelp);
    EXPECT_EQ(ParseLaunchOptions({"server", "-h"}, options, error), LaunchRequest::kHelp);
    EXPECT_EQ(ParseLaunchOptions({"computer", "--help"}, options, error), LaunchRequest::kHelp);
    EXPECT_EQ(ParseLaunchOptions({"--version"}, options, error), LaunchRequest::kVersion);
}

}  // namespace
