#include "programs/referee/record_keeper.h"

CPlayedMove CRecordKeeper::Play(const CMove& move, int promotionKind, int side,
                                const std::optional<CTimesLeft>& times)
{
    return writer.Play(move, promotionKind, side, times);
}
