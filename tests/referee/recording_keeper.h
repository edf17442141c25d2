#ifndef TESTS_REFEREE_RECORDING_KEEPER_H
#define TESTS_REFEREE_RECORDING_KEEPER_H

#include <optional>
#include <string>
#include <vector>

#include "notation/notation.h"
#include "notation/uci_move.h"
#include "programs/referee/judge.h"

// A move keeper that keeps what the judge gives it: each move with its
// promotion kind, written "e2e4/4", and returns that as the move's line;
// the side that sent each and the times left it came with; and the sides
// whose flag fell, each announced as the flag fall that the other side wins.
class CRecordingKeeper : public CMoveKeeper {
public:
    CPlayedMove Play(const CMove& move, int promotionKind, int side,
                     const std::optional<CTimesLeft>& moveTimes) override
    {
        played.push_back(UciMoveText(move) + "/" + std::to_string(promotionKind));
        senders.push_back(side);
        times.push_back(moveTimes);
        CPlayedMove said;
        said.line = played.back();
        return said;
    }
    CEnding FlagFell(int flagged) override
    {
        flags.push_back(flagged);
        CEnding ending;
        ending.kind = EEnding::kFlagFall;
        ending.colour = flagged;
        return ending;
    }

    std::vector<std::string> played;
    std::vector<int> senders;
    std::vector<std::optional<CTimesLeft>> times;
    std::vector<int> flags;
};

#endif
