/*
 * Checks which path a record's name leads to once its links are followed, and the errno value
 * given when they never end.
 */
#include "game/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(RecordTarget, FollowsLinksFromTheirOwnFolderAndGivesUpOnEndlessOnes)
{
    CTempDir dir;
    ASSERT_EQ(0, mkdir(dir.File("games").c_str(), 0755));
    ASSERT_EQ(0, symlink("games/game.pgn", dir.File("relative").c_str()));
    // Two hops: "../relative" is read from games/, and its own "games/game.pgn" from games/.. in
    // turn, so the result is games/../games/game.pgn, joined as text and not shortened.
    ASSERT_EQ(0, symlink("../relative", dir.File("games/up").c_str()));
    ASSERT_EQ(0, symlink("/no/such/file", dir.File("absolute").c_str()));
    ASSERT_EQ(0, symlink("loop", dir.File("loop").c_str()));
    const struct {
        std::string path;
        int error;
        std::string target;
    } cases[] = {
        {dir.File("plain.pgn"), 0, dir.File("plain.pgn")},
        {"game.pgn", 0, "game.pgn"},
        {dir.File("relative"), 0, dir.File("games/game.pgn")},
        {dir.File("games/up"), 0, dir.File("games/../games/game.pgn")},
        {dir.File("absolute"), 0, "/no/such/file"},
        {dir.File("loop"), ELOOP, ""},
    };
    for (const auto& c : cases) {
        std::string target;
        EXPECT_EQ(c.error, RecordTarget(c.path, target)) << c.path;
        // After an error the target is not looked at: both sides are then empty.
        EXPECT_EQ(c.target, c.error == 0 ? target : "") << c.path;
    }
}

}  // namespace
