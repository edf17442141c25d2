#include "programs/referee/judge.h"

#include <cassert>

#include "net/frame_format.h"
#include "net/frame_writer.h"
#include "notation/notation.h"

CJudge::CJudge(CMoveKeeper& moveKeeper, CRelayedClock* gameClock)
    : keeper(moveKeeper),
      clock(gameClock),
      sentKind{KIND_QUEEN, KIND_QUEEN},
      watchedKind(KIND_QUEEN)
{
}

void CJudge::Take(int side, const unsigned char* bytes, size_t count,
                  std::vector<std::string>& lines, std::vector<unsigned char>& watched,
                  Moment readAt)
{
    assert(side == SIDE_WHITE || side == SIDE_BLACK);
    bool judged = false;
    CFrameReader& reader = readers[side];
    while (count > 0) {
        const size_t used = reader.Take(bytes, count);
        bytes += used;
        count -= used;
        taken[side] += used;
        if (reader.Whole()) {
            Judge(side, reader, lines, watched, taken[side], readAt);
            judged = true;
        }
    }
    if (judged)
        Settle(lines);
}

void CJudge::CheckFlag(Moment t, std::vector<std::string>& lines)
{
    if (!clock)
        return;
    const int flagged = clock->CheckFlag(t);
    if (flagged != COLOUR_NONE)
        FlagFell(flagged, lines);
}

void CJudge::StopClock(Moment t, std::vector<std::string>& lines)
{
    if (!clock || clock->Clock().Stopped())
        return;
    const int flagged = clock->Stop(t);
    if (flagged != COLOUR_NONE)
        FlagFell(flagged, lines);
}

void CJudge::FlagFell(int flagged, std::vector<std::string>& lines)
{
    const std::vector<std::string> announced = keeper.FlagFell(flagged);
    lines.insert(lines.end(), announced.begin(), announced.end());
}

void CJudge::Settle(std::vector<std::string>& lines)
{
    const std::vector<std::string> settled = keeper.Settle();
    lines.insert(lines.end(), settled.begin(), settled.end());
}

void CJudge::Finish(std::vector<std::string>& lines)
{
    const std::vector<std::string> finished = keeper.Finish();
    lines.insert(lines.end(), finished.begin(), finished.end());
}

// Appends a whole frame to out.
template <class Frame>
static void Append(std::vector<unsigned char>& out, const Frame& frame)
{
    out.insert(out.end(), frame.begin(), frame.end());
}

void CJudge::Judge(int side, const CFrameReader& frame, std::vector<std::string>& lines,
                   std::vector<unsigned char>& watched, uint64_t end, Moment readAt)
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
    if (move && clock && !judging) {
        // The clock goes on once judging has stopped: moves still pass.
        clock->MoveRead(side, end, readAt);
        return;
    }
    if (!judging)
        return;
    if (frame.Oversized()) {
        StopJudging(std::string("Judging ends: ") + ColourName(side) + " sent a frame of "
                        + std::to_string(frame.Length()) + " payload bytes, more than the game's "
                        + std::to_string(MAX_KEPT_PAYLOAD) + "; relaying goes on.",
                    lines);
        return;
    }
    if (move)
        PlayMove(side, MoveInPayload(frame.Kept()), end, readAt, lines);
}

void CJudge::PlayMove(int side, const CMove& m, uint64_t end, Moment readAt,
                      std::vector<std::string>& lines)
{
    std::optional<CTimesLeft> times;
    if (clock) {
        if (clock->MoveRead(side, end, readAt) == EClockMove::kFlagFell)
            FlagFell(clock->Clock().Flagged(), lines);
        times = clock->TimesAt(readAt);
    }
    const CPlayedMove played = keeper.Play(m, sentKind[side], side, times);
    const std::vector<std::string> playedLines = played.Lines();
    lines.insert(lines.end(), playedLines.begin(), playedLines.end());
    if (clock && played.decides)
        clock->Stop(readAt);
}

void CJudge::StopJudging(const std::string& why, std::vector<std::string>& lines)
{
    judging = false;
    lines.push_back(why);
}
