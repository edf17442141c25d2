#include "programs/referee/judge.h"

#include <cassert>

#include "net/frame_format.h"
#include "net/frame_writer.h"
#include "notation/notation.h"

CJudge::CJudge(CMoveKeeper& moveKeeper)
    : keeper(moveKeeper), sentKind{KIND_QUEEN, KIND_QUEEN}, watchedKind(KIND_QUEEN)
{
}

void CJudge::Take(int side, const unsigned char* bytes, size_t count, CEvents& events,
                  std::vector<unsigned char>& watched)
{
    assert(side == SIDE_WHITE || side == SIDE_BLACK);
    bool judged = false;
    readers[side].Feed(bytes, count, [&](const CFrameReader& frame) {
        Judge(side, frame, events, watched);
        judged = true;
    });
    if (judged)
        Settle(events);
}

void CJudge::Resume(int resumedPlies)
{
    assert(plies == 0 && resumedPlies >= 0);
    plies = resumedPlies;
}

void CJudge::Settle(CEvents& events)
{
    if (const std::optional<CRecordError> failure = keeper.Settle())
        events.push_back(RecordFailureEvent(*failure));
}

void CJudge::Finish(CEvents& events)
{
    if (const std::optional<CRecordError> failure = keeper.Finish())
        events.push_back(RecordFailureEvent(*failure));
}

// Appends a whole frame to out.
template <class Frame>
static void Append(std::vector<unsigned char>& out, const Frame& frame)
{
    out.insert(out.end(), frame.begin(), frame.end());
}

void CJudge::Judge(int side, const CFrameReader& frame, CEvents& events,
                   std::vector<unsigned char>& watched)
{
    const bool move = IsMoveFrame(frame.Type(), frame.Length());
    if (IsPromotionFrame(frame.Type(), frame.Length())) {
        sentKind[side] = KindInPayload(frame.Kept());
        watchedKind = sentKind[side];
        Append(watched, PromotionFrame(watchedKind));
    } else if (move) {
        // Each receiving board keeps the kind its peer last sent; the
        // spectators' one board is set to the mover's kind first when the
        // other side's message changed it since.
        if (watchedKind != sentKind[side]) {
            watchedKind = sentKind[side];
            Append(watched, PromotionFrame(watchedKind));
        }
        Append(watched, MoveFrame(MoveInPayload(frame.Kept())));
    }
    if (!judging)
        return;
    if (frame.Oversized()) {
        StopJudging(std::string("Judging ends: ") + ColourName(side) + " sent a frame of "
                        + std::to_string(frame.Length()) + " payload bytes, more than the game's "
                        + std::to_string(MAX_KEPT_PAYLOAD) + "; relaying goes on.",
                    events);
        return;
    }
    if (!move)
        return;
    AppendMoveEvents(keeper.Play(MoveInPayload(frame.Kept()), sentKind[side], side), ++plies, side,
                     events);
}

void CJudge::StopJudging(const std::string& why, CEvents& events)
{
    judging = false;
    events.push_back(CNoticeEvent{why});
}
