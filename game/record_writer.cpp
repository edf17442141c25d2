/*
 * Spaces out the rewrites of a game's record file and says a failure once. Play and FlagFell
 * change the record in memory and set behind; Settle and Flush both end in Write, which clears it,
 * and differ only in whether INTERVAL counts.
 */
#include "game/record_writer.h"

#include <utility>

constexpr std::chrono::milliseconds CRecordWriter::INTERVAL;

std::string RecordStoppedLine(const CRecordError& failure)
{
    return failure.message + "; the game goes on, and the record is written again when it can be.";
}

std::vector<std::string> RecordLines(const std::optional<CRecordError>& failure)
{
    if (!failure)
        return {};
    return {RecordStoppedLine(*failure)};
}

// written(now()) calls the member clock, which is declared before written and so is already set.
CRecordWriter::CRecordWriter(CGameRecord& gameRecord, Clock clock)
    : record(gameRecord), now(std::move(clock)), written(now())
{
}

CPlayedMove CRecordWriter::Play(const CMove& move, int promotionKind, int sender,
                                const std::optional<CTimesLeft>& times)
{
    CPlayedMove played;
    if (record.PlayUnwritten(move, promotionKind, sender, played, times))
        behind = true;
    return played;
}

CEnding CRecordWriter::FlagFell(int flagged)
{
    behind = true;
    return record.FlagFellUnwritten(flagged);
}

std::optional<CRecordError> CRecordWriter::Settle()
{
    // Non-zero covers both -1, nothing to write, and a wait still running.
    if (MillisecondsToDue() != 0)
        return std::nullopt;
    return Write();
}

int CRecordWriter::MillisecondsToDue() const
{
    if (!behind)
        return -1;
    const auto left = written + INTERVAL - now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    // Rounded up: a wait that ends before the write is due would only wait again.
    return (int)std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

std::optional<CRecordError> CRecordWriter::Flush()
{
    if (!behind)
        return std::nullopt;
    return Write();
}

std::optional<CRecordError> CRecordWriter::Write()
{
    // Both are set before the attempt, so a write that fails also starts a new interval, and the
    // next attempt needs another move or flag fall to set behind.
    behind = false;
    written = now();
    try {
        record.Write();
        failing = false;
        return std::nullopt;
    } catch (const CRecordError& failure) {
        // Said already: a further failure stays silent until a write succeeds and clears failing.
        if (failing)
            return std::nullopt;
        failing = true;
        return failure;
    }
}
