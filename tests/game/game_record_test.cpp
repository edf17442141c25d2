/*
 * Checks the game record kept on disk: whether its path can be written, what the file holds after
 * each move, and what is left when writing fails or is cut short. Most tests play moves through
 * CGameRecord in a temporary folder and compare the file with the text PgnText gives for the same
 * sheet and tags. The last one kills writing processes at varied moments and looks for the text
 * found in a set of complete records prepared beforehand.
 */
#include "game/game_record.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/chess/position.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadText(const std::string& path)
{
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The names come in the order readdir gives them, unsorted, so the tests here compare the list
// only with one of a single name.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

// The record and the PgnText it is compared with must both get these tags, or the texts would
// differ in their headers.
CPgnTags Tags()
{
    CPgnTags tags;
    tags.white = "Ann";
    tags.black = "Bob";
    return tags;
}

// A game that goes on for as long as wanted: the knights out and back.
CMove Shuffle(int ply)
{
    // Four plies bring both knights home, so the round can repeat without end: ply 6 gives index
    // 2, f3g1, and ply 8 starts again with g1f3.
    static const char* const ROUND[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    return Mv(ROUND[ply % 4]);
}

TEST(CheckRecordFolder, ReportsAFolderThatCannotTakeTheFile)
{
    CTempDir dir;
    // This file serves two cases: as a record that already exists, and as a plain file standing
    // where plain/game.pgn needs a folder.
    WriteFileBytes(dir.File("plain"), {'x'});
    // Each message names the path as given, followed by the system's text for the error. A path
    // ending in a slash is refused as a folder even though no "sub" exists.
    const struct {
        std::string path;
        std::string message;  // empty when the record can be written
    } cases[] = {
        {dir.File("game.pgn"), ""},
        {dir.File("plain"), ""},  // an existing record is replaced
        {dir.File("missing/game.pgn"), "Unable to write the record " + dir.File("missing/game.pgn")
                                           + ": No such file or directory"},
        {dir.File("plain/game.pgn"),
         "Unable to write the record " + dir.File("plain/game.pgn") + ": Not a directory"},
        {dir.path, "Unable to write the record " + dir.path + ": Is a directory"},
        {dir.File("sub/"), "Unable to write the record " + dir.File("sub/") + ": Is a directory"},
        // Not even root may create a file there.
        {"/proc/game.pgn", "Unable to write the record /proc/game.pgn: No such file or directory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message, CheckRecordFolder(c.path)) << c.path;
    // The check leaves nothing behind.
    EXPECT_EQ(std::vector<std::string>{"plain"}, FilesIn(dir.path));
}

TEST(RequireRecordFolder, ThrowsTheCheckersMessage)
{
    CTempDir dir;
    EXPECT_NO_THROW(RequireRecordFolder(""));  // no record kept
    EXPECT_NO_THROW(RequireRecordFolder(dir.File("game.pgn")));
    const std::string path = dir.File("missing/game.pgn");
    try {
        RequireRecordFolder(path);
        // Reached only when nothing was thrown; without it the test would pass in silence.
        ADD_FAILURE() << "no CRecordError for " << path;
    } catch (const CRecordError& error) {
        EXPECT_EQ(CheckRecordFolder(path), error.message);
        // Two empty messages would also be equal, so the check above needs this one.
        EXPECT_NE("", error.message);
    }
}

TEST(GameRecord, RewritesTheWholeRecordAfterEveryMove)
{
    CTempDir dir;
    const std::string path = dir.File("game.pgn");
    CGameRecord record(Tags(), path);
    record.Write();
    EXPECT_EQ(PgnText(record.Sheet(), Tags()), ReadText(path));
    // The king's move e1e3 is not legal, so the rewriting is also tested across a refused move,
    // which the sheet still counts: four moves at the end.
    for (const char* move : {"e2e4", "e7e5", "e1e3", "b8c6"}) {
        const CPlayedMove played = record.Play(Mv(move), KIND_QUEEN, record.Sheet().Board().turn);
        EXPECT_FALSE(played.line.empty());
        EXPECT_EQ(PgnText(record.Sheet(), Tags()), ReadText(path)) << move;
        // The record is alone in its folder after each move, so no helper file of the writing
        // stays behind.
        EXPECT_EQ(std::vector<std::string>{"game.pgn"}, FilesIn(dir.path)) << move;
    }
    EXPECT_EQ(4u, record.Sheet().Moves().size());
}

TEST(GameTags, NameTheGameTheHostAndTheDay)
{
    const CPgnTags tags = GameTags(std::time(nullptr));
    char host[256] = {};
    // The last byte is kept out of the call and stays zero, because a host name that is cut short
    // may come without its terminator.
    ASSERT_EQ(0, gethostname(host, sizeof host - 1));
    EXPECT_EQ("Velmora chess game", tags.event);
    EXPECT_EQ(host, tags.site);
    EXPECT_EQ(PgnDate(std::time(nullptr)), tags.date);
    EXPECT_EQ("?", tags.white);
    EXPECT_EQ("?", tags.black);
}

// The sample record the package carries (doc/sample-game.pgn) is one the
// record writes: the moves of Morphy's game at the Paris opera, 1858, each
// played as the players' windows send it, under the tags of a game played
// at a host named chess-club.
TEST(GameRecord, TheSampleRecordIsOneItWrites)
{
    CPgnTags tags = GameTags(std::time(nullptr));
    // The host and the day vary from run to run, so both are fixed to the values in the sample
    // before the texts are compared whole.
    tags.site = "chess-club";
    tags.date = "2026.12.19";
    CTempDir dir;
    CGameRecord record(tags, dir.File("game.pgn"));
    const char* const moves =
        "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 "
        "b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8";
    // Each move is four characters. move[4] is the space after it, skipped with a step of 5, or
    // after d1d8 the final zero, where a step of 4 ends the loop.
    for (const char* move = moves; *move; move += move[4] ? 5 : 4)
        record.Play(Mv(std::string(move, 4).c_str()), KIND_QUEEN, record.Sheet().Board().turn);
    EXPECT_EQ(ReadText(SAMPLE_RECORD), ReadText(dir.File("game.pgn")));
}

TEST(GameRecord, WithoutAPathKeepsNoFile)
{
    CGameRecord record(Tags(), "");
    EXPECT_EQ(std::vector<std::string>{"1. e4"},
              record.Play(Mv("e2e4"), KIND_QUEEN, record.Sheet().Board().turn).Lines());
    EXPECT_EQ(1u, record.Sheet().Moves().size());
}

TEST(GameRecord, AFolderGoneMidGameIsAnErrorAndTheMoveStands)
{
    CTempDir dir;
    const std::string folder = dir.File("games");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string path = folder + "/game.pgn";
    CGameRecord record(Tags(), path);
    record.Play(Mv("e2e4"), KIND_QUEEN, record.Sheet().Board().turn);
    // rmdir takes only an empty folder, so the record must go first.
    ASSERT_EQ(0, unlink(path.c_str()));
    ASSERT_EQ(0, rmdir(folder.c_str()));
    try {
        record.Play(Mv("e7e5"), KIND_QUEEN, record.Sheet().Board().turn);
        ADD_FAILURE() << "no error";
    } catch (const CRecordError& e) {
        EXPECT_EQ("Unable to write the record " + path + ": No such file or directory", e.message);
    }
    // The sheet has taken the move before the write fails, so the error leaves both moves in the
    // game.
    EXPECT_EQ(2u, record.Sheet().Moves().size());
}

// A writer killed at any moment leaves a record that is one of the complete
// records it wrote: never a part of one.
TEST(GameRecord, AKilledWriterLeavesTheLastCompleteRecord)
{
    const int PLIES = 400;
    // Holds the text for every length of the game from 0 to 400 plies, so whatever moment the kill
    // comes at, a whole record must match one of them.
    std::set<std::string> complete;
    {
        CScoresheet sheet;
        complete.insert(PgnText(sheet, Tags()));
        for (int ply = 0; ply < PLIES; ++ply) {
            sheet.Play(Shuffle(ply), KIND_QUEEN, sheet.Board().turn);
            complete.insert(PgnText(sheet, Tags()));
        }
    }
    CTempDir dir;
    const std::string path = dir.File("game.pgn");
    for (int run = 0; run < 20; ++run) {
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            // The child starts new games until it is killed, so it cannot finish before the signal
            // arrives.
            for (;;) {
                CGameRecord record(Tags(), path);
                record.Write();
                for (int ply = 0; ply < PLIES; ++ply)
                    record.Play(Shuffle(ply), KIND_QUEEN, record.Sheet().Board().turn);
            }
        }
        // The product is taken before the remainder, so the wait runs from 20 ms to just under 50
        // ms: run 0 waits 20000 microseconds, run 4 waits 20000 + 31676 % 30000 = 21676. The kills
        // thus land at different points of the writing.
        usleep(20000 + 7919 * run % 30000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string text = ReadText(path);
        EXPECT_EQ(1u, complete.count(text)) << "run " << run << ", " << text.size() << " bytes";
    }
}

}  // namespace
