#include "new_game/remembered_choices.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

void ExpectSame(const CNewGameChoices& expected, const CNewGameChoices& got)
{
    EXPECT_EQ(OpponentRow(expected.opponent).word, OpponentRow(got.opponent).word);
    EXPECT_EQ(expected.colour, got.colour);
    EXPECT_EQ(expected.level, got.level);
    EXPECT_EQ(expected.hostPort, got.hostPort);
    EXPECT_EQ(expected.joinHost, got.joinHost);
    EXPECT_EQ(expected.joinPort, got.joinPort);
    EXPECT_EQ(expected.watchHost, got.watchHost);
    EXPECT_EQ(expected.watchPort, got.watchPort);
    EXPECT_EQ(expected.timeControl, got.timeControl);
    EXPECT_EQ(expected.customMinutes, got.customMinutes);
    EXPECT_EQ(expected.customIncrement, got.customIncrement);
}

CNewGameChoices Defaults()
{
    CNewGameChoices choices;
    choices.level = DefaultLevel();
    return choices;
}

// Saved into folders not made yet, they read back the same; the folders
// made are the user's alone.
TEST(RememberedChoices, ReadBackAsSaved)
{
    CTempDir dir;
    const std::string path = dir.File("config/velmora/new-game.ini");
    CNewGameChoices choices;
    choices.opponent = EOpponent::kJoin;
    choices.colour = "random";
    choices.level = "Expert";
    choices.hostPort = 4100;
    choices.joinHost = "server \"one\" #2";  // quoting and a comment sign survive
    choices.joinPort = 65535;
    choices.watchHost = "10.0.0.7";
    choices.watchPort = 1;
    choices.timeControl = "custom";
    choices.customMinutes = 1440;
    choices.customIncrement = 0;
    ASSERT_EQ("", SaveChoices(choices, path));
    ExpectSame(choices, LoadChoices(path));
    struct stat info;
    ASSERT_EQ(0, stat(dir.File("config/velmora").c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);

    // A folder in the way is said.
    std::ofstream(dir.File("file")) << "x";
    EXPECT_NE("", SaveChoices(choices, dir.File("file/velmora/new-game.ini")));
}

// What the file holds comes from outside: any value the dialog does not
// offer is the default's, and so is a file that is no key file or too big.
TEST(RememberedChoices, WhatIsNotAChoiceIsTheDefault)
{
    CTempDir dir;
    const std::string path = dir.File("new-game.ini");
    ExpectSame(Defaults(), LoadChoices(path));  // none yet

    std::ofstream(path) << "[New game]\nopponent=chess\ncolour=green\nlevel=Grandmaster\n"
                           "host-port=0\njoin-port=65536\nwatch-port=40x1\njoin-host=box\n"
                           "time-control=4+4\ncustom-minutes=1441\ncustom-increment=-1\n";
    CNewGameChoices expected = Defaults();
    expected.joinHost = "box";
    ExpectSame(expected, LoadChoices(path));

    std::ofstream(path) << "this is not a key file\n\x01\x02";
    ExpectSame(Defaults(), LoadChoices(path));

    std::ofstream(path) << "[New game]\nopponent=watch\n#" << std::string(MAX_CHOICES_BYTES, 'x');
    ExpectSame(Defaults(), LoadChoices(path));
}

}  // namespace
