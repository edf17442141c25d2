/*
 * Passes judged moves to the record's writer and turns the outcome of each settling or final write
 * into at most one event.
 */
#include "programs/referee/record_keeper.h"

CPlayedMove CRecordKeeper::Play(const CMove& move, int promotionKind, int side,
                                const std::optional<CTimesLeft>& times)
{
    return writer.Play(move, promotionKind, side, times);
}

std::optional<CRecordEvent> CRecordKeeper::Settle()
{
    // Read before the write, which may change it: News needs the earlier state to tell a recovery.
    const bool wasFailing = writer.Failing();
    return News(wasFailing, writer.Settle());
}

std::optional<CRecordEvent> CRecordKeeper::Finish()
{
    const bool wasFailing = writer.Failing();
    return News(wasFailing, writer.Flush());
}

std::optional<CRecordEvent> CRecordKeeper::News(bool wasFailing,
                                                const std::optional<CRecordError>& failure) const
{
    if (failure)
        return RecordFailureEvent(*failure);
    // Only the turn from failing to not failing is news; a writer still failing with no new error
    // gives no event.
    if (wasFailing && !writer.Failing())
        return CRecordEvent{EventRecordPath(writer.Record().Path()), std::nullopt, std::nullopt};
    return std::nullopt;
}
