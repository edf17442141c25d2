/*
 * Checks the file with a hidden random name that is written first and then renamed to its real
 * one. Giving Create a known sequence of numbers lets the tests occupy the names it will try, and
 * so see that it passes over them, gives up when all are taken, and touches nothing it did not
 * make. A last test uses the default numbers and checks that files which were not renamed are
 * removed.
 */
#include "game/hidden_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

// A sequence of "random" numbers given beforehand: the names a writer
// using it tries are known to the test, as a guessed name would be.
CHiddenFile::Random Sequence(uint64_t first)
{
    // The counter lives in the closure and grows with each call, so Sequence(100) gives 100, 101,
    // 102 and so on; it must be mutable for that.
    return [next = first]() mutable { return next++; };
}

std::string HiddenName(uint64_t value)
{
    // A dot, 16 hexadecimal digits and ".tmp" make 21 characters: 100 gives
    // ".0000000000000064.tmp".
    char name[32];
    std::snprintf(name, sizeof name, ".%016llx.tmp", (unsigned long long)value);
    return name;
}

TEST(HiddenFile, WhatStandsAtANameTriedIsLeftAloneAndTheNextNameIsTried)
{
    CTempDir dir;
    const std::string folder = dir.path + "/";
    const std::string outside = dir.File("outside");
    WriteFileBytes(outside, {'k', 'e', 'e', 'p'});
    ASSERT_EQ(0, mkfifo((folder + HiddenName(100)).c_str(), 0644));
    ASSERT_EQ(0, symlink(outside.c_str(), (folder + HiddenName(101)).c_str()));
    ASSERT_EQ(0, symlink("nowhere", (folder + HiddenName(102)).c_str()));  // a dangling link
    WriteFileBytes(folder + HiddenName(103), {'o', 'l', 'd'});
    ASSERT_TRUE(MakeSocketFile(folder + HiddenName(104)));
    ASSERT_EQ(0, mkdir((folder + HiddenName(105)).c_str(), 0755));

    // The work runs in a child because opening a pipe nobody reads can block for ever. Status 1
    // means that creating failed or ended at another name than the seventh, 106; 2 means that
    // writing or renaming failed.
    const int status = StatusWithin([&] {
        CHiddenFile file;
        if (file.Create(folder, Sequence(100)) != 0 || file.Path() != folder + HiddenName(106))
            return 1;
        if (file.WriteAndSync("new") != 0 || file.RenameTo(dir.File("record")) != 0)
            return 2;
        return 0;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ(S_IFIFO, TypeOf(folder + HiddenName(100)));
    EXPECT_EQ(outside, LinkText(folder + HiddenName(101)));
    // Unchanged content shows that the writer did not write through the link.
    EXPECT_EQ("keep", ReadText(outside));
    EXPECT_EQ(S_IFLNK, TypeOf(folder + HiddenName(102)));
    EXPECT_EQ(0u, TypeOf(dir.File("nowhere"))) << "the link was followed";
    EXPECT_EQ("old", ReadText(folder + HiddenName(103)));
    EXPECT_EQ(S_IFSOCK, TypeOf(folder + HiddenName(104)));
    EXPECT_EQ(S_IFDIR, TypeOf(folder + HiddenName(105)));
    EXPECT_EQ("new", ReadText(dir.File("record")));
    EXPECT_EQ(0u, TypeOf(folder + HiddenName(106))) << "the renamed file stays at its hidden name";
}

TEST(HiddenFile, AFolderWhoseEveryNameIsTakenIsGivenUp)
{
    CTempDir dir;
    const std::string folder = dir.path + "/";
    for (int i = 0; i < CHiddenFile::ATTEMPTS; ++i)
        ASSERT_EQ(0, mkfifo((folder + HiddenName(7 + i)).c_str(), 0644));
    CHiddenFile file;
    EXPECT_EQ(EEXIST, file.Create(folder, Sequence(7)));
    // A source that repeats itself must end as well: each try meets the same taken name, and the
    // attempts run out.
    EXPECT_EQ(EEXIST, file.Create(folder, [] { return 7; }));
    // The count of pipes is unchanged, so giving up neither added a file nor removed one.
    EXPECT_EQ((size_t)CHiddenFile::ATTEMPTS, FilesIn(dir.path).size());
}

TEST(HiddenFile, TwoFilesGetNamesOfTheirOwnAndAreRemovedUnlessRenamed)
{
    CTempDir dir;
    const std::string folder = dir.path + "/";
    {
        CHiddenFile one, two;
        ASSERT_EQ(0, one.Create(folder));
        ASSERT_EQ(0, two.Create(folder));
        EXPECT_NE(one.Path(), two.Path());
        // The 21 characters are the length of a hidden name as HiddenName builds it.
        EXPECT_EQ(folder.size() + 21, one.Path().size());
        EXPECT_EQ(2u, FilesIn(dir.path).size());
    }
    // Both objects went out of scope above without a rename, and their files went with them.
    EXPECT_EQ(0u, FilesIn(dir.path).size());
}

}  // namespace
