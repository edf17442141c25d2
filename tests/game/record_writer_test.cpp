#include "game/record_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/chess/position.h"
#include "tests/game/file_checks.h"
#include "tests/support/temp_dir.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A clock the test moves by hand.
struct CTestClock {
    steady_clock::time_point now = steady_clock::time_point() + std::chrono::hours(1);
    CRecordWriter::Clock Get()
    {
        return [this] { return now; };
    }
};

// The knights out and back, for as long as wanted.
CMove Shuffle(int ply)
{
    static const char* const ROUND[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    return Mv(ROUND[ply % 4]);
}

// Each write replaces the file by a new one: its inode tells writes apart.
ino_t InodeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A record with its file and a writer on a test clock; the file is kept
// open under another name, so that no inode of a replaced file is reused.
class CWriting {
public:
    CWriting() : record(CPgnTags(), dir.File("game.pgn"))
    {
        record.Write();
        writer.reset(new CRecordWriter(record, clock.Get()));
        Written();
    }
    std::string Path() const { return dir.File("game.pgn"); }
    // Whether the file was written since the last call.
    bool Written()
    {
        const ino_t now = InodeOf(Path());
        keep.push_back(now);
        link(Path().c_str(), dir.File("kept" + std::to_string(keep.size())).c_str());
        const bool changed = now != inode;
        inode = now;
        return changed;
    }
    // The file holds every move the sheet has.
    bool UpToDate() { return ReadText(Path()) == PgnText(record.Sheet(), CPgnTags()); }
    void Play(int ply) { writer->Play(Shuffle(ply), KIND_QUEEN, record.Sheet().Board().turn); }

    CTempDir dir;
    CTestClock clock;
    CGameRecord record;
    std::unique_ptr<CRecordWriter> writer;
    ino_t inode = 0;
    std::vector<ino_t> keep;
};

// When each move is written: at once after a quiet interval, at the
// interval's end when it comes sooner, never twice within one.
TEST(RecordWriter, WritesAtMostOnceAnIntervalAndTheLastMoveByItsEnd)
{
    const struct {
        int at;        // ms since the record was first written
        bool move;     // a move is played (else the program only settles)
        int due;       // MillisecondsToDue after it (and its Settle)
        bool written;  // its Settle wrote the file
    } steps[] = {
        {10, true, 40, false},                          // within the interval of the first write
        {30, true, 20, false},                          // a second move waits with the first
        {49, false, 1, false},   {50, true, -1, true},  // the interval is over: both, and this one
        {51, true, 49, false},   {99, false, 1, false},
        {100, false, -1, true},                           // written by the program's wait ending
        {100, false, -1, false}, {400, true, -1, true},   // after a quiet while, at once
        {401, true, 49, false},  {460, false, -1, true},  // a late settle writes at once too
        {470, true, 40, false},
    };
    CWriting w;
    const steady_clock::time_point start = w.clock.now;
    int ply = 0;
    for (const auto& step : steps) {
        w.clock.now = start + milliseconds(step.at);
        if (step.move)
            w.Play(ply++);
        EXPECT_FALSE(w.writer->Settle()) << step.at;
        EXPECT_EQ(step.due, w.writer->MillisecondsToDue()) << step.at;
        EXPECT_EQ(step.written, w.Written()) << step.at;
        EXPECT_EQ(step.due == -1, w.UpToDate()) << step.at;
    }
}

TEST(RecordWriter, TheWaitIsRoundedUpToAWholeMillisecond)
{
    CWriting w;
    w.clock.now += std::chrono::microseconds(100);
    w.Play(0);
    EXPECT_EQ(50, w.writer->MillisecondsToDue());  // 49.9 ms: a wait of 49 would end early
    w.clock.now += std::chrono::microseconds(49850);
    EXPECT_EQ(1, w.writer->MillisecondsToDue());
    EXPECT_FALSE(w.writer->Settle());
    EXPECT_FALSE(w.Written());
}

// A flood of moves, one every millisecond for two seconds: one write an
// interval, not one a move, and the last move on disk within an interval.
TEST(RecordWriter, AFloodOfMovesIsWrittenOnceAnInterval)
{
    CWriting w;
    int writes = 0;
    for (int ply = 0; ply < 2010; ++ply) {
        w.clock.now += milliseconds(1);
        w.Play(ply);
        w.writer->Settle();
        writes += w.Written();
    }
    EXPECT_EQ(2010 / 50, writes);
    EXPECT_FALSE(w.UpToDate());
    w.clock.now += milliseconds(w.writer->MillisecondsToDue());
    w.writer->Settle();
    EXPECT_TRUE(w.UpToDate());
}

TEST(RecordWriter, FlushWritesWhatIsMissingWhateverTheInterval)
{
    CWriting w;
    EXPECT_FALSE(w.writer->Flush());
    EXPECT_FALSE(w.Written());  // nothing was missing
    w.clock.now += milliseconds(1);
    w.Play(0);
    EXPECT_FALSE(w.writer->Flush());
    EXPECT_TRUE(w.Written());
    EXPECT_TRUE(w.UpToDate());
    EXPECT_EQ(-1, w.writer->MillisecondsToDue());
}

// A move the sheet no longer records leaves nothing to write.
TEST(RecordWriter, AMoveTheSheetDoesNotRecordLeavesNothingToWrite)
{
    CWriting w;
    w.Play(0);
    w.writer->Flush();
    w.writer->Play(Mv("e1e8"), KIND_QUEEN,
                   w.record.Sheet().Board().turn);  // takes the king: judging stops
    w.writer->Flush();
    EXPECT_TRUE(w.Written());
    w.writer->Play(Mv("e8e7"), KIND_QUEEN, w.record.Sheet().Board().turn);
    EXPECT_EQ(-1, w.writer->MillisecondsToDue());
}

// A file that cannot be written is said once, and again only after it
// could be written since; the moves stay played all the same.
TEST(RecordWriter, AFailureIsSaidOnceAndAgainAfterTheFileCouldBeWritten)
{
    CTempDir dir;
    const std::string folder = dir.File("games");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string path = folder + "/game.pgn";
    CGameRecord record(CPgnTags(), path);
    CTestClock clock;
    CRecordWriter writer(record, clock.Get());
    const std::string said = "Unable to write the record " + path
                             + ": No such file or directory; the game goes on, and the record is"
                               " written again when it can be.";
    const struct {
        bool folder;  // the folder is there
        std::vector<std::string> lines;
    } steps[] = {
        {true, {}}, {false, {said}}, {false, {}},     {false, {}},
        {true, {}}, {true, {}},      {false, {said}}, {false, {}},
    };
    int ply = 0;
    for (const auto& step : steps) {
        struct stat st;
        const bool there = stat(folder.c_str(), &st) == 0;
        if (step.folder && !there) {
            ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        }
        if (!step.folder && there) {
            unlink(path.c_str());
            ASSERT_EQ(0, rmdir(folder.c_str()));
        }
        clock.now += milliseconds(100);
        writer.Play(Shuffle(ply), KIND_QUEEN, record.Sheet().Board().turn);
        ++ply;
        const std::optional<CRecordError> failure = writer.Settle();
        EXPECT_EQ(step.lines, RecordLines(failure)) << "ply " << ply;
        if (failure) {
            EXPECT_EQ("No such file or directory", failure->reason) << "ply " << ply;
        }
        EXPECT_EQ(-1, writer.MillisecondsToDue()) << "ply " << ply;  // tried, not kept waiting
    }
    EXPECT_EQ(8u, record.Sheet().Moves().size());
}

}  // namespace
