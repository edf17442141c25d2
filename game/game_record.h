#ifndef GAME_GAME_RECORD_H
#define GAME_GAME_RECORD_H

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "game/pgn_writer.h"
#include "game/scoresheet.h"
#include "game/times_left.h"

// A record file that cannot be written: "Unable to write the record FILE:
// REASON".
class CRecordError : public CFailure {
public:
    CRecordError(const std::string& file, const std::string& why);

    std::string path;    // the record file
    std::string reason;  // why: "No such file or directory"
};

// The Event tag of every record of ours.
constexpr const char RECORD_EVENT[] = "Velmora chess game";

// The tags of a game played now on this machine: Event RECORD_EVENT, Site the host name, Date
// today's, the players unknown ("?").
CPgnTags GameTags(std::time_t now);

// An empty text when a record can be written at path (its folder exists
// and may be written to, and what stands at path, or at the end of the
// links it names, is a regular file or nothing yet), otherwise the message
// to print before any connection is made: "Unable to write the record
// FILE: REASON" (RecordFileProblem).
std::string CheckRecordFolder(const std::string& path);

// The check a program makes of its record file before it connects: throws
// CRecordError with CheckRecordFolder's message when no record can be
// written at path. An empty path keeps no file and passes.
void RequireRecordFolder(const std::string& path);

// A game's scoresheet with the tags of its record and, optionally, the file
// the record is kept in. Each write replaces the whole file
// (ReplaceRecordFile), so that it always holds a complete record, whenever
// the writer stops.
class CGameRecord {
public:
    // An empty path keeps no file.
    CGameRecord(const CPgnTags& tags, const std::string& path);
    // A game that starts from another position than the initial one.
    CGameRecord(const CPgnTags& tags, const std::string& path, const CBoard& start,
                const CMoveClocks& startClocks);
    CGameRecord(const CGameRecord&) = delete;
    CGameRecord& operator=(const CGameRecord&) = delete;

    // Plays the move, sent by sender, on the sheet (CScoresheet::Play),
    // rewrites the file when the sheet recorded it, and returns the sheet's
    // lines. Throws CRecordError when the file cannot be written; the move
    // stays played.
    CPlayedMove Play(const CMove& move, int promotionKind, int sender,
                     const std::optional<CTimesLeft>& times = std::nullopt);
    // As Play, but the file is left for Write: a caller that takes many
    // moves at once (a flood of them) writes the record once for them all,
    // not once per move (each rewrite takes the whole record's time).
    // Returns whether the sheet recorded the move (the file is then behind).
    bool PlayUnwritten(const CMove& move, int promotionKind, int sender, CPlayedMove& played,
                       const std::optional<CTimesLeft>& times = std::nullopt);
    // The time of flagged is up (CScoresheet::FlagFell); the file is left
    // for Write. Returns the ending it is.
    CEnding FlagFellUnwritten(int flagged) { return sheet.FlagFell(flagged); }

    // Writes the record as it stands (also before the first move).
    void Write() const;

    const CScoresheet& Sheet() const { return sheet; }
    const std::string& Path() const { return path; }

private:
    CScoresheet sheet;
    CPgnTags tags;
    std::string path;
};

#endif
