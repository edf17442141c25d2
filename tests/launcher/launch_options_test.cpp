/*
 * Turns command lines of the launcher into a CLaunchOptions, or into a refusal, without starting
 * any program. The tests that read a command line go through Parse, which puts a program name in
 * front and calls ReadCommandLine; the result says whether to run, to show the help or the
 * version, or to refuse. After kRun the tests look at the options, after kMisuse at the error
 * text. SeveralPrograms, which works on options already read, and LauncherHelp, which needs only
 * the command's name, are checked here too.
 */
#include "programs/launcher/launch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the words after the program's name. args is a copy of its own, so the pointers collected
// from it hold until ReadCommandLine has returned.
ECommandRequest Parse(std::vector<std::string> args, CLaunchOptions& options, std::string& error)
{
    std::vector<const char*> argv = {"velmora"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // The count includes the program's name: {"server", "0"} is passed with a count of 3.
    return ReadCommandLine((int)argv.size(), argv.data(), LAUNCHER_NAME, DescribeLaunchLine,
                           options, error);
}

// One command line that must be refused, with the exact reason expected.
struct CRefusal {
    std::vector<std::string> args;
    std::string error;  // the one-line error, without its pointer to the help
};

// The whole text is compared, so a changed wording fails here, and so does a change in which
// reason is given. Words are read by their place: in {"server", "client"} the second word stands
// where PORT belongs and is refused as a port, not taken as a second mode.
TEST(LaunchOptions, RefusesWithAOneLineReason)
{
    // An option may stand before the mode it does not fit, as in {"--no-referee", "computer"}, so
    // it can be judged only once the mode is known. A port can pass the check from 1 to 65535 and
    // still be refused: 65534 + 2 is 65536, one more than the highest port.
    const CRefusal refusals[] = {
        {{"chess"}, "velmora: unknown mode 'chess'"},
        {{"--fast"}, "velmora: unknown option '--fast'"},
        {{"server", "-v"}, "velmora: unknown option '-v'"},
        {{"computer", "blue"}, "velmora: COLOUR must be white or black, not 'blue'"},
        {{"computer", "White"}, "velmora: COLOUR must be white or black, not 'White'"},
        {{"server", "0"}, "velmora: PORT must be a port number from 1 to 65535, not '0'"},
        {{"server", "65536"}, "velmora: PORT must be a port number from 1 to 65535, not '65536'"},
        {{"server", "4000x"}, "velmora: PORT must be a port number from 1 to 65535, not '4000x'"},
        {{"server", "+4000"}, "velmora: PORT must be a port number from 1 to 65535, not '+4000'"},
        {{"client", "h", "99999999999"},
         "velmora: PORT must be a port number from 1 to 65535, not '99999999999'"},
        {{"watch", "h", "0"}, "velmora: PORT must be a port number from 1 to 65535, not '0'"},
        {{"watch", "h"}, "velmora: watch needs HOST and PORT"},
        {{"watch"}, "velmora: watch needs HOST and PORT"},
        {{"server", "4000", "4001"}, "velmora: unexpected argument '4001'"},
        {{"client", "h", "1", "2"}, "velmora: unexpected argument '2'"},
        {{"client", "two words"}, "velmora: a host name is one word, not 'two words'"},
        {{"client", ""}, "velmora: HOST is empty"},
        {{"client", "--watch"}, "velmora: --watch has no meaning with client"},
        {{"server", "--watch"}, "velmora: --watch has no meaning with server"},
        {{"watch", "h", "1", "--no-referee"}, "velmora: --no-referee has no meaning with watch"},
        {{"--watch", "--no-referee"},
         "velmora: --watch needs the referee: the spectators watch through it"},
        {{"--no-referee", "computer"}, "velmora: --no-referee has no meaning with computer"},
        {{"--watch", "--watch"}, "velmora: --watch is given twice"},
        {{"server", "client"}, "velmora: PORT must be a port number from 1 to 65535, not 'client'"},
        // The spectator port is the game port + 1, the events port + 2.
        {{"server", "65535"},
         "velmora: port 65535 leaves no spectator port and events port (the game port + 1 and + "
         "2): choose a lower one"},
        {{"server", "65534"},
         "velmora: port 65534 leaves no spectator port and events port (the game port + 1 and + "
         "2): choose a lower one"},
        // The record is the referee's: the modes without one take no record
        // options.
        {{"client", "h", "1", "--pgn", "a.pgn"}, "velmora: --pgn has no meaning with client"},
        {{"watch", "h", "1", "--no-record"}, "velmora: --no-record has no meaning with watch"},
        {{"--no-referee", "--pgn", "a.pgn"},
         "velmora: --pgn needs the referee: it keeps the record"},
        {{"server", "--no-referee", "--pgn", "a.pgn"},
         "velmora: --pgn needs the referee: it keeps the record"},
        {{"computer", "--pgn", "a.pgn", "--no-record"},
         "velmora: --pgn and --no-record contradict each other: give one"},
        {{"--pgn"}, "velmora: --pgn needs a file name"},
        {{"--no-panel", "--no-panel"}, "velmora: --no-panel is given twice"},
        // A game resumed goes on in its own record, through the referee.
        {{"resume", "a.pgn", "b.pgn"}, "velmora: unexpected argument 'b.pgn'"},
        {{"resume", "--pgn", "a.pgn"}, "velmora: --pgn has no meaning with resume"},
        {{"resume", "--watch"}, "velmora: --watch has no meaning with resume"},
        {{"resume", "--skill", "21"}, "velmora: --skill must be a level from 0 to 20, not '21'"},
        {{"server", "--resume", "a.pgn", "--no-referee"},
         "velmora: --resume needs the referee: it sends the moves"},
        {{"server", "--resume", "a.pgn", "--no-record"},
         "velmora: --resume goes on with the record of FILE: --no-record has no meaning with it"},
        {{"computer", "--resume", "a.pgn"}, "velmora: unknown option '--resume'"},
        // The clock is the referee's.
        {{"client", "h", "1", "--clock", "3+2"}, "velmora: --clock has no meaning with client"},
        {{"watch", "h", "1", "--clock", "3+2"}, "velmora: --clock has no meaning with watch"},
        {{"--no-referee", "--clock", "3+2"},
         "velmora: --clock needs the referee: it keeps the clock"},
        {{"server", "--clock"}, "velmora: --clock needs a time control"},
        {{"computer", "--clock", "3"},
         "velmora: --clock must be BASE+INCREMENT, BASE in minutes (more than 0, at most 1440, "
         "with "
         "at most two decimals making whole seconds: 0.5, 3, 15), INCREMENT in seconds (0 to "
         "3600), not '3'"},
    };
    for (const CRefusal& refusal : refusals) {
        // New for each case, so that nothing read from one command line can change the verdict on
        // the next.
        CLaunchOptions options;
        std::string error;
        EXPECT_EQ(Parse(refusal.args, options, error), ECommandRequest::kMisuse) << refusal.error;
        // The pointer to the help is the same after each reason, so the table leaves it out and it
        // is added here.
        EXPECT_EQ(error, refusal.error + " (try 'velmora --help')");
    }
}

// Each command line ends with the word at fault: a value out of range, an unknown option, a word
// too many, or an option whose own value is lacking.
TEST(LaunchOptions, ComputerOptionsAreCheckedBeforeAnythingStarts)
{
    // The engine peer's own arguments judge them; their texts name the value.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"computer", "--skill", "99"},
                                               {"computer", "black", "--movetime", "0"},
                                               {"computer", "--bogus"},
                                               {"computer", "white", "extra"},
                                               {"computer", "--engine"}}) {
        CLaunchOptions options;
        std::string error;
        EXPECT_EQ(Parse(args, options, error), ECommandRequest::kMisuse) << args.back();
        // Only the presence of that word is asked for, so the rest of the message may be reworded
        // without touching this test.
        EXPECT_NE(error.find(args.back()), std::string::npos) << error;
    }
}

// One options object is used for all the calls, so the checks also show that a call keeps nothing
// from the one before. A field that a call failed to set back would appear as a wrong value
// further down.
TEST(LaunchOptions, ReadsEachMode)
{
    CLaunchOptions options;
    std::string error;
    // No words at all is a mode of its own, the game in two windows, with the referee and without
    // spectators. ASSERT is used for the result because the options mean nothing after a refusal.
    ASSERT_EQ(Parse({}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kTwoWindows);
    EXPECT_FALSE(options.noReferee || options.watch);

    ASSERT_EQ(Parse({"--watch"}, options, error), ECommandRequest::kRun);
    EXPECT_TRUE(options.watch);

    ASSERT_EQ(Parse({"computer", "black", "--skill", "3", "--movetime", "2000"}, options, error),
              ECommandRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kComputer);
    // The colour is the player's, not the engine's.
    EXPECT_FALSE(options.playerIsWhite);
    // The list has an order of its own: --skill was given first, but --movetime comes first here.
    // The values stay text, as they are arguments for another program.
    EXPECT_EQ(options.engineArgs, (std::vector<std::string>{"--movetime", "2000", "--skill", "3"}));

    // The record of a game against the computer is the referee's: the
    // engine peer keeps none.
    ASSERT_EQ(Parse({"computer", "--pgn", "game.pgn"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.pgn, "game.pgn");
    EXPECT_TRUE(options.engineArgs.empty());

    ASSERT_EQ(Parse({"computer", "--clock", "1+0"}, options, error), ECommandRequest::kRun);
    // BASE is given in minutes and held in seconds: 1 minute is 60.
    EXPECT_EQ(options.clock, CTimeControl(60, 0));
    ASSERT_EQ(Parse({"--clock", "0.5+2"}, options, error), ECommandRequest::kRun);
    // Half a minute is 30 seconds; the increment is in seconds already and stays 2.
    EXPECT_EQ(options.clock, CTimeControl(30, 2));
    ASSERT_EQ(Parse({"server", "4000", "--clock", "15+10"}, options, error), ECommandRequest::kRun);
    // 15 minutes times 60 is 900 seconds.
    EXPECT_EQ(options.clock, CTimeControl(900, 10));

    // The earlier calls chose black, engine options and a clock; a plain computer game must show
    // none of them.
    ASSERT_EQ(Parse({"computer"}, options, error), ECommandRequest::kRun);
    EXPECT_FALSE(options.clock);
    EXPECT_TRUE(options.playerIsWhite);
    EXPECT_TRUE(options.engineArgs.empty());

    // The port must be back at 0 although the last server call gave 4000.
    ASSERT_EQ(Parse({"server"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kServer);
    EXPECT_EQ(options.port, 0);  // a free one is taken
    // The highest port is accepted here, while the same port with the referee is refused: the two
    // ports after it are needed only with the referee.
    ASSERT_EQ(Parse({"server", "65535", "--no-referee"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.port, 65535);
    EXPECT_TRUE(options.noReferee);

    ASSERT_EQ(Parse({"client", "192.168.1.20"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.host, "192.168.1.20");
    EXPECT_EQ(options.port, 0);  // asked on the terminal
    // 1 is the lowest port accepted.
    ASSERT_EQ(Parse({"client", "h", "1"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.port, 1);

    // The options for the engine are accepted with resume as well, and are passed on in the same
    // list.
    ASSERT_EQ(Parse({"resume", "--skill", "3"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kResume);
    EXPECT_EQ(options.resume, "");  // the newest unfinished game
    EXPECT_EQ(options.engineArgs, (std::vector<std::string>{"--skill", "3"}));
    ASSERT_EQ(Parse({"resume", "saved.pgn", "--no-panel"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.resume, "saved.pgn");
    EXPECT_TRUE(options.noPanel);
    // The file lands in the same field as with the resume mode, so the mode has to be looked at to
    // tell the two apart.
    ASSERT_EQ(Parse({"server", "4000", "--resume", "saved.pgn"}, options, error),
              ECommandRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kServer);
    EXPECT_EQ(options.resume, "saved.pgn");

    ASSERT_EQ(Parse({"watch", "h", "4001"}, options, error), ECommandRequest::kRun);
    EXPECT_EQ(options.mode, LaunchMode::kWatch);
    EXPECT_EQ(options.host, "h");
    // The port is kept as given; nothing is added to reach a spectator port.
    EXPECT_EQ(options.port, 4001);
}

// --no-panel in every mode; the record options where the referee keeps
// the record, before the mode's word or after it.
TEST(LaunchOptions, ThePanelAndRecordOptionsWhereTheyHaveAMeaning)
{
    // Each row lists all three fields, so an option that also changed another one would be
    // noticed. A file name may hold a space, unlike a host name. With the server and no referee,
    // --no-record is accepted although --pgn is refused there: it asks for nothing that the
    // referee would have to do.
    const struct {
        std::vector<std::string> args;
        std::string pgn;
        bool noRecord;
        bool noPanel;
    } cases[] = {
        {{}, "", false, false},
        {{"--no-panel"}, "", false, true},
        {{"--pgn", "a b.pgn"}, "a b.pgn", false, false},
        {{"--no-record", "--watch"}, "", true, false},
        {{"computer", "black", "--no-record", "--no-panel"}, "", true, true},
        {{"--pgn", "x.pgn", "computer"}, "x.pgn", false, false},
        {{"server", "4000", "--pgn", "/tmp/g.pgn"}, "/tmp/g.pgn", false, false},
        {{"server", "--no-record"}, "", true, false},
        {{"server", "--no-referee", "--no-record"}, "", true, false},
        {{"client", "h", "1", "--no-panel"}, "", false, true},
        {{"watch", "h", "1", "--no-panel"}, "", false, true},
    };
    for (const auto& c : cases) {
        // Options of its own for each row, so a false or an empty name expected here is what this
        // command line alone gives.
        CLaunchOptions options;
        std::string error;
        ASSERT_EQ(Parse(c.args, options, error), ECommandRequest::kRun)
            << testing::PrintToString(c.args) << ": " << error;
        EXPECT_EQ(options.pgn, c.pgn) << testing::PrintToString(c.args);
        EXPECT_EQ(options.noRecord, c.noRecord) << testing::PrintToString(c.args);
        EXPECT_EQ(options.noPanel, c.noPanel) << testing::PrintToString(c.args);
    }
}

// The options passed on to the engine peer are those given, each once,
// whatever the order they were given in.
TEST(LaunchOptions, TheEngineOptionsArePassedOnAsRead)
{
    CLaunchOptions options;
    std::string error;
    // The colour stands between two options, so words and options may be mixed. The skill of 0 is
    // the lowest level and must be passed on like any other, not taken for an option left out.
    ASSERT_EQ(Parse({"computer", "--skill", "0", "white", "--engine", "/e", "--movetime", "1"},
                    options, error),
              ECommandRequest::kRun)
        << error;
    EXPECT_TRUE(options.playerIsWhite);
    EXPECT_EQ(options.engineArgs,
              (std::vector<std::string>{"--engine", "/e", "--movetime", "1", "--skill", "0"}));
}

// The answer depends on the mode and the referee. The two windows are several programs even
// without the referee, whereas the server is left with its window alone. In the computer mode
// --no-panel changes nothing.
TEST(LaunchOptions, TheProgramsOfAModeShareTheTerminalWhenTheyAreSeveral)
{
    const struct {
        std::vector<std::string> args;
        bool several;
    } cases[] = {
        {{}, true},
        {{"--no-referee"}, true},
        {{"computer"}, true},
        {{"computer", "--no-panel"}, true},
        {{"server"}, true},  // the server's window and the referee
        {{"server", "--no-referee"}, false},
        {{"client"}, false},  // the panel names its own lines
        {{"watch", "h", "1"}, false},
    };
    for (const auto& c : cases) {
        CLaunchOptions options;
        std::string error;
        ASSERT_EQ(Parse(c.args, options, error), ECommandRequest::kRun) << error;
        EXPECT_EQ(c.several, SeveralPrograms(options)) << testing::PrintToString(c.args);
    }
}

// The usage names the command as it was started, every mode with its
// arguments, folded before 80 columns however long the name.
TEST(LaunchOptions, TheHelpNamesEachModeWithinEightyColumns)
{
    // The second name is 39 characters long. The first line checked below then takes 7 for "usage:
    // ", 39 for the name and 25 for the two options, 71 in all, which still fits.
    for (const std::string command : {"velmora", "/usr/local/games/velmora-chess-launcher"}) {
        const std::string help = LauncherHelp(command);
        EXPECT_EQ(0u, help.find("usage: " + command + " [--watch] [--no-referee]")) << help;
        // The seven spaces are as wide as "usage: ", so the command's name stands in the same
        // column on each of these lines.
        for (const char* mode : {" computer [white|black]", " server [PORT]",
                                 " client [HOST [PORT]]", " watch HOST PORT"})
            EXPECT_NE(help.find("       " + command + mode), std::string::npos) << mode;
        // These are searched for without the text before them, so folding may put them on any
        // line, but it must not break inside the brackets.
        EXPECT_NE(help.find("[--engine PATH]"), std::string::npos);
        EXPECT_NE(help.find("[--pgn FILE | --no-record]"), std::string::npos);
        EXPECT_NE(help.find("[--no-panel]"), std::string::npos);
        size_t start = 0;
        // Goes through the help line by line, counting on a newline after each line, the last
        // included.
        while (start < help.size()) {
            const size_t end = help.find('\n', start);
            // The newline is not counted, so a line may have 79 characters at most.
            EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
            start = end + 1;
        }
    }
}

// The request for help is honoured after a mode's word too, in its short form as well as the long
// one. There is no such short form for the version: -v is refused as unknown above.
TEST(LaunchOptions, HelpAndVersion)
{
    CLaunchOptions options;
    std::string error;
    EXPECT_EQ(Parse({"--help"}, options, error), ECommandRequest::kHelp);
    EXPECT_EQ(Parse({"server", "-h"}, options, error), ECommandRequest::kHelp);
    EXPECT_EQ(Parse({"computer", "--help"}, options, error), ECommandRequest::kHelp);
    EXPECT_EQ(Parse({"--version"}, options, error), ECommandRequest::kVersion);
}

}  // namespace
