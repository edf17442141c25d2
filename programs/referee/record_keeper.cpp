#include "programs/referee/record_keeper.h"

CPlayedMove CRecordKeeper::Play(const CMove& move, int promotionKind, int side)
{
    return writer.Play(move, promotionKind, side);
}
