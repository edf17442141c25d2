#include "programs/referee/record_keeper.h"

std::vector<std::string> CRecordKeeper::Play(const CMove& move, int promotionKind, int side)
{
    return writer.Play(move, promotionKind, side);
}
