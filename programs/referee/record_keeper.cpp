/*
 * Play just marks the file as behind; Settle then writes once for the batch and reports the first
 * of several failures in a row.
 */
#include "programs/referee/record_keeper.h"

std::vector<std::string> CRecordKeeper::Play(const CMove& move, int promotionKind)
{
    std::vector<std::string> lines;
    if (record.PlayUnwritten(move, promotionKind, lines))
        behind = true;
    return lines;
}

std::vector<std::string> CRecordKeeper::Settle()
{
    if (!behind)
        return {};
    // Cleared before the write, so a failed write is not tried again until Play records another
    // move.
    behind = false;
    try {
        record.Write();
        failing = false;
        return {};
    } catch (const CRecordError& failure) {
        if (failing)
            return {};
        failing = true;
        return {failure.message};
    }
}
