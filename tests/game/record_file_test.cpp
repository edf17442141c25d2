#include "game/game_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/chess/position.h"
#include "tests/game/file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

// A game of a few moves written to path; 0 when every write succeeded.
int WriteAGame(const std::string& path)
{
    try {
        CGameRecord record(CPgnTags(), path);
        record.Write();
        for (const char* move : {"e2e4", "e7e5", "g1f3"})
            record.Play(Mv(move), KIND_QUEEN, record.Sheet().Board().turn);
        return 0;
    } catch (const CRecordError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        return 1;
    }
}

// The text the game of WriteAGame leaves.
std::string AGamesText()
{
    CScoresheet sheet;
    for (const char* move : {"e2e4", "e7e5", "g1f3"})
        sheet.Play(Mv(move), KIND_QUEEN, sheet.Board().turn);
    return PgnText(sheet, CPgnTags());
}

// The record takes the mode any new file takes: what the umask leaves of
// 0666 (a private temporary file's 0600 would hide the record from others).
TEST(RecordFile, TakesTheModeTheUmaskGivesANewFile)
{
    for (const mode_t mask : {022, 077, 002, 0}) {
        CTempDir dir;
        const mode_t before = umask(mask);
        const int status = StatusWithin([&] { return WriteAGame(dir.File("game.pgn")); });
        umask(before);
        ASSERT_EQ(0, status);
        struct stat st;
        ASSERT_EQ(0, stat(dir.File("game.pgn").c_str(), &st));
        EXPECT_EQ(0666 & ~mask, st.st_mode & 07777) << "umask " << std::oct << mask;
    }
}

// Things planted at the names the writer once used (".NAME.PID.tmp", for
// this process and its neighbours): a FIFO, which held the writer in
// open() for ever, and a link to a file outside, which it overwrote.
TEST(RecordFile, WhatIsPlantedAtPredictableNamesIsNeitherFollowedNorWaitedOn)
{
    for (const bool fifo : {true, false}) {
        CTempDir dir;
        CTempDir elsewhere;
        const std::string path = dir.File("game.pgn");
        const std::string outside = elsewhere.File("precious");
        WriteFileBytes(outside, {'m', 'i', 'n', 'e'});
        const int status = StatusWithin([&] {
            for (pid_t pid = getpid() - 20; pid <= getpid() + 20; ++pid) {
                const std::string name = dir.File(".game.pgn." + std::to_string(pid) + ".tmp");
                if ((fifo ? mkfifo(name.c_str(), 0644) : symlink(outside.c_str(), name.c_str()))
                    != 0)
                    return 9;
            }
            return WriteAGame(path);
        });
        EXPECT_EQ(0, status) << (fifo ? "FIFOs" : "links") << " planted (-1: the writer hung)";
        EXPECT_EQ(AGamesText(), ReadText(path));
        EXPECT_EQ(S_IFREG, TypeOf(path));
        EXPECT_EQ("mine", ReadText(outside));
        EXPECT_EQ(std::vector<std::string>{"precious"}, FilesIn(elsewhere.path));
        // Only the record was added beside what was planted.
        const std::vector<std::string> names = FilesIn(dir.path);
        EXPECT_EQ(42u, names.size());
        for (const std::string& name : names) {
            if (name == "game.pgn")
                continue;
            EXPECT_EQ(fifo ? S_IFIFO : S_IFLNK, TypeOf(dir.File(name))) << name;
        }
    }
}

// A record name as long as a folder takes (255 bytes): the hidden file
// beside it has a short name of its own.
TEST(RecordFile, ANameOfTheLongestLengthAFolderTakesIsWritten)
{
    CTempDir dir;
    const struct {
        size_t length;
        std::string problem;
    } cases[] = {
        {5, ""},
        {254, ""},
        {255, ""},
        {256, "File name too long"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(std::string(c.length - 4, 'g') + ".pgn");
        EXPECT_EQ(c.problem.empty() ? "" : "Unable to write the record " + path + ": " + c.problem,
                  CheckRecordFolder(path))
            << c.length;
        if (c.problem.empty()) {
            EXPECT_EQ(0, StatusWithin([&] { return WriteAGame(path); })) << c.length;
            EXPECT_EQ(AGamesText(), ReadText(path)) << c.length;
        }
    }
}

// What stands at the record's name and is not a regular file is refused,
// itself or at the end of a link: it is never replaced by the record
// (as root, a record named /dev/null replaced the device).
TEST(RecordFile, WhatIsNotARegularFileIsRefusedAndLeftAsItIs)
{
    CTempDir dir;
    const std::string device = CharacterDevice(dir.path);
    ASSERT_EQ(0, mkfifo(dir.File("fifo").c_str(), 0644));
    ASSERT_TRUE(MakeSocketFile(dir.File("socket")));
    ASSERT_EQ(0, mkdir(dir.File("folder").c_str(), 0755));
    ASSERT_EQ(0, symlink("fifo", dir.File("to-fifo").c_str()));
    ASSERT_EQ(0, symlink(device.c_str(), dir.File("to-device").c_str()));
    ASSERT_EQ(0, symlink("folder", dir.File("to-folder").c_str()));
    const struct {
        std::string path;
        std::string problem;
        mode_t type;  // of path, left as it was
    } cases[] = {
        {device, "a character device, not a regular file", S_IFCHR},
        {dir.File("fifo"), "a FIFO, not a regular file", S_IFIFO},
        {dir.File("socket"), "a socket, not a regular file", S_IFSOCK},
        {dir.File("folder"), "Is a directory", S_IFDIR},
        {dir.File("to-fifo"), "a FIFO, not a regular file", S_IFLNK},
        {dir.File("to-device"), "a character device, not a regular file", S_IFLNK},
        {dir.File("to-folder"), "Is a directory", S_IFLNK},
    };
    for (const auto& c : cases) {
        EXPECT_EQ("Unable to write the record " + c.path + ": " + c.problem,
                  CheckRecordFolder(c.path))
            << c.path;
        // Also when it appears after the check, mid-game.
        int status = StatusWithin([&] {
            CGameRecord record(CPgnTags(), c.path);
            try {
                record.Write();
            } catch (const CRecordError& error) {
                return error.message == "Unable to write the record " + c.path + ": " + c.problem
                           ? 0
                           : 2;
            }
            return 1;
        });
        EXPECT_EQ(0, status) << c.path << " (1: written, 2: another message, -1: hung)";
        EXPECT_EQ(c.type, TypeOf(c.path)) << c.path;
    }
    EXPECT_EQ(S_IFIFO, TypeOf(dir.File("fifo")));
    EXPECT_EQ(std::vector<std::string>{}, FilesIn(dir.File("folder")));
}

// A link is followed: the record is the file it names, wherever that is,
// and the link stays a link.
TEST(RecordFile, ALinkIsFollowedAndStays)
{
    CTempDir dir;
    CTempDir elsewhere;
    ASSERT_EQ(0, mkdir(dir.File("games").c_str(), 0755));
    WriteFileBytes(dir.File("games/old.pgn"), {'o', 'l', 'd'});
    ASSERT_EQ(0, symlink("games/old.pgn", dir.File("relative").c_str()));
    ASSERT_EQ(0, symlink(elsewhere.File("new.pgn").c_str(), dir.File("absolute").c_str()));
    ASSERT_EQ(0, symlink("relative", dir.File("chain").c_str()));
    ASSERT_EQ(0, symlink("../games/old.pgn", dir.File("games/up").c_str()));
    const struct {
        std::string path;  // a link
        std::string target;
    } cases[] = {
        {dir.File("relative"), dir.File("games/old.pgn")},
        {dir.File("absolute"), elsewhere.File("new.pgn")},  // named, not there yet
        {dir.File("chain"), dir.File("games/old.pgn")},
        {dir.File("games/up"), dir.File("games/old.pgn")},
    };
    for (const auto& c : cases) {
        const std::string link = LinkText(c.path);
        EXPECT_EQ("", CheckRecordFolder(c.path)) << c.path;
        EXPECT_EQ(0, StatusWithin([&] { return WriteAGame(c.path); })) << c.path;
        EXPECT_EQ(AGamesText(), ReadText(c.target)) << c.path;
        EXPECT_EQ(S_IFLNK, TypeOf(c.path)) << c.path;
        EXPECT_EQ(link, LinkText(c.path)) << c.path;
        std::remove(c.target.c_str());
    }
    EXPECT_EQ((std::vector<std::string>{"up"}), FilesIn(dir.File("games")));
    EXPECT_EQ(std::vector<std::string>{}, FilesIn(elsewhere.path));
}

TEST(RecordFile, LinksThatLeadRoundForEverAreRefused)
{
    CTempDir dir;
    ASSERT_EQ(0, symlink("b", dir.File("a").c_str()));
    ASSERT_EQ(0, symlink("a", dir.File("b").c_str()));
    ASSERT_EQ(0, symlink("self", dir.File("self").c_str()));
    for (const char* name : {"a", "self"}) {
        EXPECT_EQ(
            "Unable to write the record " + dir.File(name) + ": Too many levels of symbolic links",
            CheckRecordFolder(dir.File(name)))
            << name;
        EXPECT_EQ(1, StatusWithin([&] { return WriteAGame(dir.File(name)); })) << name;
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "self"}), FilesIn(dir.path));
}

}  // namespace
