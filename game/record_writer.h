#ifndef GAME_RECORD_WRITER_H
#define GAME_RECORD_WRITER_H

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game_record.h"
#include "game/times_left.h"

// When a game's record file is rewritten, and what is said when it cannot
// be: the one rule of every program that keeps a record.
//
// Moves are played on the record as they come; the file is rewritten at
// most once every INTERVAL while they keep coming (each rewrite takes the
// whole record's time, which grows with the game). A move after a quiet
// INTERVAL is written at its first Settle, one that comes sooner when the
// interval has passed: its program waits for the peer no longer than
// MillisecondsToDue and then settles, so the last move is on disk within
// INTERVAL of it, and Flush writes what is left at the end.
//
// A file that cannot be written is said in one line, once, and again only
// after it could be written since; the game goes on without it, and every
// later write tries again.
class CRecordWriter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds INTERVAL{50};

    // The file of record was written just now (or keeps none); clock gives
    // the time.
    explicit CRecordWriter(CGameRecord& record, Clock clock = std::chrono::steady_clock::now);
    CRecordWriter(const CRecordWriter&) = delete;
    CRecordWriter& operator=(const CRecordWriter&) = delete;

    // Plays a move, sent by sender, on the record's sheet
    // (CScoresheet::Play) without writing the file; returns the sheet's
    // lines.
    CPlayedMove Play(const CMove& move, int promotionKind, int sender,
                     const std::optional<CTimesLeft>& times = std::nullopt);
    // The time of flagged is up (CScoresheet::FlagFell), written as a move
    // is; returns the ending it is.
    CEnding FlagFell(int flagged);
    // Writes the file when it lacks moves and INTERVAL has passed since it
    // was last written. Returns the failure to say, if there is one to say
    // (see above).
    std::optional<CRecordError> Settle();
    // How long the file may wait before Settle writes it, in milliseconds
    // (0 when it is due now), or -1 when it lacks nothing: a poll timeout.
    int MillisecondsToDue() const;
    // Writes the file now when it lacks moves, whatever the interval: at
    // the end, or before a wait that nothing interrupts. Returns the
    // failure to say, as Settle does.
    std::optional<CRecordError> Flush();

    const CGameRecord& Record() const { return record; }
    // True while the last write failed: from a failure said until the file
    // is written again.
    bool Failing() const { return failing; }

private:
    std::optional<CRecordError> Write();

    CGameRecord& record;
    Clock now;
    std::chrono::steady_clock::time_point written;  // when the file was last written
    bool behind = false;                            // the file lacks moves the sheet has
    bool failing = false;                           // the last write failed, and was said
};

// The line that says the record cannot be written: the error, and that
// the game goes on.
std::string RecordStoppedLine(const CRecordError& failure);
// The lines a write has to print: RecordStoppedLine for a failure to say,
// none otherwise.
std::vector<std::string> RecordLines(const std::optional<CRecordError>& failure);

#endif
