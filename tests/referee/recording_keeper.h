#ifndef TESTS_REFEREE_RECORDING_KEEPER_H
#define TESTS_REFEREE_RECORDING_KEEPER_H

#include <string>
#include <vector>

#include "notation/uci_move.h"
#include "programs/referee/judge.h"

// A move keeper that keeps what the judge gives it: each move with its
// promotion kind, written "e2e4/4", and returns that as the move's line;
// and the side that sent each.
class CRecordingKeeper : public CMoveKeeper {
public:
    CPlayedMove Play(const CMove& move, int promotionKind, int side) override
    {
        played.push_back(UciMoveText(move) + "/" + std::to_string(promotionKind));
        senders.push_back(side);
        CPlayedMove said;
        said.line = played.back();
        return said;
    }

    std::vector<std::string> played;
    std::vector<int> senders;
};

#endif
