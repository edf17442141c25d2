#ifndef PROGRAMS_REFEREE_RECORD_KEEPER_H
#define PROGRAMS_REFEREE_RECORD_KEEPER_H

#include <optional>

#include "game/record_writer.h"
#include "programs/referee/judge.h"

// The judged moves go to the game's record, written when its writer says
// (CRecordWriter: at most once an interval while moves keep coming, a
// failure said once, the game going on all the same).
class CRecordKeeper : public CMoveKeeper {
public:
    explicit CRecordKeeper(CRecordWriter& recordWriter) : writer(recordWriter) {}

    CPlayedMove Play(const CMove& move, int promotionKind, int side,
                     const std::optional<CTimesLeft>& times) override;
    CEnding FlagFell(int flagged) override { return writer.FlagFell(flagged); }
    std::optional<CRecordError> Settle() override { return writer.Settle(); }
    int MillisecondsToSettle() const override { return writer.MillisecondsToDue(); }
    std::optional<CRecordError> Finish() override { return writer.Flush(); }

private:
    CRecordWriter& writer;
};

#endif
