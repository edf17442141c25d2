/*
 * Checks how the folder for saved games is chosen and made. GamesFolder takes the two environment
 * values as arguments, so the tests need not change the process's environment. MakePrivateFolder
 * works on real paths inside a temporary folder, and its results are read back with stat or from
 * the error's message.
 */
#include "saved_games/games_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

struct CFolderCase {
    const char* what;
    // Null stands for a variable that is not set, an empty string for one set to nothing; both
    // fall back to the home.
    const char* dataHome;
    const char* home;
    const char* folder;  // null: refused
};

TEST(GamesFolder, FromTheEnvironment)
{
    const CFolderCase cases[] = {
        {"the data home", "/data", "/home/ann", "/data/velmora/games"},
        {"its trailing slashes", "/data//", "/home/ann", "/data/velmora/games"},
        {"no data home: the home's", nullptr, "/home/ann", "/home/ann/.local/share/velmora/games"},
        {"an empty data home", "", "/home/ann", "/home/ann/.local/share/velmora/games"},
        {"a relative data home is ignored", "data", "/home/ann",
         "/home/ann/.local/share/velmora/games"},
        {"the home's trailing slash", nullptr, "/home/ann/",
         "/home/ann/.local/share/velmora/games"},
        {"the root as home", nullptr, "/", "/.local/share/velmora/games"},
        {"neither", nullptr, nullptr, nullptr},
        {"a relative home", "", "ann", nullptr},
    };
    for (const CFolderCase& c : cases) {
        if (c.folder) {
            EXPECT_EQ(GamesFolder(c.dataHome, c.home), c.folder) << c.what;
        } else {
            EXPECT_THROW(GamesFolder(c.dataHome, c.home), CSavedGamesError) << c.what;
        }
    }
}

// Drops the file type bits, so that the result compares directly with an octal mode such as 0700.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(GamesFolder, MadeWithEveryMissingFolderPrivate)
{
    CTempDir dir;
    // Under 022 a folder asked for with 0777 would come out as 0755, so the 0700 expected below
    // cannot come from the mask. The mask belongs to the whole process and is put back at the end.
    const mode_t before = umask(022);
    ASSERT_EQ(mkdir(dir.File("share").c_str(), 0755), 0);
    const std::string folder = dir.File("share/velmora/games");
    MakePrivateFolder(folder);
    EXPECT_EQ(ModeOf(dir.File("share/velmora")), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    // A folder that was there keeps its mode; making it again is no fault.
    EXPECT_EQ(ModeOf(dir.File("share")), 0755u);
    MakePrivateFolder(folder);
    MakePrivateFolder(folder + "/");
    EXPECT_EQ(ModeOf(folder), 0700u);
    umask(before);
}

TEST(GamesFolder, OneThatCannotBeMadeIsNamed)
{
    CTempDir dir;
    std::ofstream(dir.File("file")) << "not a folder\n";
    // Longer than the 255 bytes that common Linux file systems allow in one name.
    const std::string tooLong(300, 'x');
    struct CCase {
        const char* what;
        std::string folder;
        // Names the step that failed, not the whole path: for file/velmora/games the message
        // speaks of file.
        std::string said;
    } cases[] = {
        {"a file in the way", dir.File("file/velmora/games"),
         dir.File("file") + " is not a folder"},
        {"the last step a file", dir.File("file"), dir.File("file") + " is not a folder"},
        {"a name no folder can have", dir.File(tooLong + "/games"),
         dir.File(tooLong) + " to keep the games in: File name too long"},
    };
    for (const CCase& c : cases) {
        try {
            MakePrivateFolder(c.folder);
            ADD_FAILURE() << c.what << ": made";
        } catch (const CSavedGamesError& failure) {
            EXPECT_NE(failure.message.find(c.said), std::string::npos)
                << c.what << ": " << failure.message;
        }
    }
}

}  // namespace
