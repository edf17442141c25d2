#include "programs/referee/record_keeper.h"

std::vector<std::string> CRecordKeeper::Play(const CMove& move, int promotionKind)
{
    try {
        std::vector<std::string> lines = record.Play(move, promotionKind);
        failing = false;
        return lines;
    } catch (const CRecordError& failure) {
        // The move is played and recorded on the sheet all the same (only a
        // recorded move rewrites the file): its lines are those of the
        // sheet's last move.
        const CSheetMove& played = record.Sheet().Moves().back();
        std::vector<std::string> lines{MoveLine(played)};
        for (const CEnding& ending : played.endings)
            lines.push_back(EndingText(ending));
        if (!failing)
            lines.push_back(failure.message);
        failing = true;
        return lines;
    }
}
