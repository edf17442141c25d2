/*
 * Checks how a game's record file gets its name and how it is created. FileNamePart cleans one
 * player's name, RecordFileName joins the date, the time and two such parts, and NewRecordFile
 * creates a file under the next free numbered name. The first two are compared with literal text;
 * the last is checked on disk, with RecordFileName supplying the expected paths.
 */
#include "saved_games/record_name.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "saved_games/games_folder.h"
#include "tests/support/temp_dir.h"

namespace {

struct CNameCase {
    const char* what;
    std::string name;
    std::string part;
};

TEST(RecordName, PlayersNameMadeSafe)
{
    const CNameCase cases[] = {
        {"a plain name", "Ann", "Ann"},
        {"an engine's", "Stockfish 15.1", "Stockfish 15.1"},
        {"a folder's separator", "../../etc/passwd", ".._.._etc_passwd"},
        {"what desktops refuse", "a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e'f_g_h_i"},
        {"control characters", std::string("A\nn\x1b[2Jn\x7f", 9), "An[2Jn"},
        {"spaces at the ends", "  Bob  ", "Bob"},
        {"nothing left", "\n\t ", "White"},
        {"empty", "", "White"},
        {"bad UTF-8", "Jos\xe9", "Jos\xef\xbf\xbd"},
        {"UTF-8 kept", "Jos\xc3\xa9 \xc3\x85sa", "Jos\xc3\xa9 \xc3\x85sa"},
        {"a long name cut", std::string(100, 'a'), std::string(MOST_NAME_BYTES, 'a')},
        // 63 one-byte characters, then a two-byte one over the bound.
        {"cut at a character's start", std::string(63, 'a') + "\xc3\xa9z", std::string(63, 'a')},
        {"cut before a space", std::string(63, 'a') + "  b", std::string(63, 'a')},
    };
    for (const CNameCase& c : cases) {
        // The second argument is what comes back when cleaning leaves nothing, as with an empty
        // name or one of blanks.
        const std::string part = FileNamePart(c.name, "White");
        EXPECT_EQ(part, c.part) << c.what;
        // The bound is in bytes, not characters: the two-byte character after 63 letters is
        // dropped whole rather than split.
        EXPECT_LE(part.size(), MOST_NAME_BYTES) << c.what;
        EXPECT_EQ(part.find('/'), std::string::npos) << c.what;
    }
}

TEST(RecordName, DateTimeAndPlayers)
{
    std::tm local{};
    // A tm counts years from 1900 and months from 0, so month 0 prints as 01 and 11 as 12. The 59
    // seconds are dropped, not rounded into the minute.
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 14;
    local.tm_min = 22;
    local.tm_sec = 59;
    EXPECT_EQ(RecordFileName(local, "White", "Black"), "2027-01-01 14.22 White - Black.pgn");
    EXPECT_EQ(RecordFileName(local, "White", "Black", 2), "2027-01-01 14.22 White - Black (2).pgn");
    EXPECT_EQ(RecordFileName(local, "", "a/b"), "2027-01-01 14.22 White - a_b.pgn");
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 9;
    local.tm_min = 5;
    EXPECT_EQ(RecordFileName(local, "Ann", "Stockfish 15.1"),
              "2027-12-31 09.05 Ann - Stockfish 15.1.pgn");
}

// lstat looks at a link itself, so one that leads nowhere can be examined too. The type bits are
// kept for S_ISREG and S_ISLNK.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

TEST(RecordName, EachGameANewFile)
{
    CTempDir dir;
    const std::time_t when = 1800000000;
    std::tm local{};
    // The expected names come from the same instant in local time, so they do not depend on the
    // zone the test runs in.
    localtime_r(&when, &local);
    const std::string first = dir.File(RecordFileName(local, "White", "Black"));
    // Whatever stands at a name already is left as it is: a record, a
    // link (even one that leads nowhere).
    std::ofstream(first) << "an earlier game\n";
    // A check that follows links would find nothing at this name, and a plain creating open would
    // go through to the target.
    ASSERT_EQ(symlink("/nonexistent", dir.File(RecordFileName(local, "White", "Black", 2)).c_str()),
              0);
    // In a set, a name handed out twice would leave fewer than three entries. The plain name and
    // number 2 are taken, which leaves 3, 4 and 5.
    std::set<std::string> made;
    for (int i = 0; i < 3; ++i)
        made.insert(NewRecordFile(dir.path, when, "White", "Black"));
    EXPECT_EQ(made, (std::set<std::string>{dir.File(RecordFileName(local, "White", "Black", 3)),
                                           dir.File(RecordFileName(local, "White", "Black", 4)),
                                           dir.File(RecordFileName(local, "White", "Black", 5))}));
    for (const std::string& path : made) {
        EXPECT_TRUE(S_ISREG(ModeOf(path))) << path;
        EXPECT_EQ(ModeOf(path) & 0777, 0600u) << path;
    }
    std::ifstream in(first);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "an earlier game");
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.File(RecordFileName(local, "White", "Black", 2)))));
}

TEST(RecordName, AFolderThatTakesNoFileIsSaid)
{
    CTempDir dir;
    try {
        NewRecordFile(dir.File("missing"), 1800000000, "White", "Black");
        ADD_FAILURE() << "made";
    } catch (const CSavedGamesError& failure) {
        // The slash shows that the message names a path inside the folder, not just the folder.
        EXPECT_NE(failure.message.find(dir.File("missing") + "/"), std::string::npos)
            << failure.message;
        EXPECT_NE(failure.message.find("No such file or directory"), std::string::npos)
            << failure.message;
    }
}

}  // namespace
