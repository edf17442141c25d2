#ifndef PROGRAMS_REFEREE_RECORD_KEEPER_H
#define PROGRAMS_REFEREE_RECORD_KEEPER_H

#include <optional>

#include "game/record_writer.h"
#include "programs/referee/judge.h"

// The judged moves go to the game's record, written when its writer says
// (CRecordWriter: at most once an interval while moves keep coming, a
// failure said once, the game going on all the same). The record's news is
// a record event: a failure (RecordFailureEvent), or the file's path alone
// once it is written again after one.
class CRecordKeeper : public CMoveKeeper {
public:
    explicit CRecordKeeper(CRecordWriter& recordWriter) : writer(recordWriter) {}

    CPlayedMove Play(const CMove& move, int promotionKind, int side,
                     const std::optional<CTimesLeft>& times) override;
    CEnding FlagFell(int flagged) override { return writer.FlagFell(flagged); }
    std::optional<CRecordEvent> Settle() override;
    int MillisecondsToSettle() const override { return writer.MillisecondsToDue(); }
    std::optional<CRecordEvent> Finish() override;

private:
    // The news of a write, given whether the writer was failing before it.
    std::optional<CRecordEvent> News(bool wasFailing,
                                     const std::optional<CRecordError>& failure) const;

    CRecordWriter& writer;
};

#endif
