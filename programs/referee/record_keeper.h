#ifndef PROGRAMS_REFEREE_RECORD_KEEPER_H
#define PROGRAMS_REFEREE_RECORD_KEEPER_H

#include <string>
#include <vector>

#include "programs/record/game_record.h"
#include "programs/referee/judge.h"

// The judged moves go to the game's record: its scoresheet, and its file
// when it keeps one, rewritten once for each batch of moves the relay read
// together (a flood of moves would otherwise rewrite the whole record for
// every one of them). A file that cannot be written is said once (and
// again after it could be written since); the game goes on all the same.
class CRecordKeeper : public CMoveKeeper {
public:
    explicit CRecordKeeper(CGameRecord& gameRecord) : record(gameRecord) {}

    std::vector<std::string> Play(const CMove& move, int promotionKind) override;
    std::vector<std::string> Settle() override;

private:
    CGameRecord& record;
    bool behind = false;  // the file lacks moves the sheet has recorded
    bool failing = false;
};

#endif
