/*
 * Cuts each side's bytes into frames, and from each whole frame makes what spectators are sent and
 * what the game's events say. Take feeds a side's own reader and hands whole frames to Judge,
 * which appends the spectators' messages first, then passes a move to PlayMove while judging
 * lasts. PlayMove asks the clock before the keeper, so a flag that fell is announced ahead of the
 * move. The clock may be null, and every path that uses it tests for that first or is reached only
 * with a clock.
 */
#include "programs/referee/judge.h"

#include <cassert>
#include <utility>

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

void CJudge::Take(int side, const unsigned char* bytes, size_t count, CEvents& events,
                  std::vector<unsigned char>& watched, Moment readAt)
{
    assert(side == SIDE_WHITE || side == SIDE_BLACK);
    bool judged = false;
    CFrameReader& reader = readers[side];
    while (count > 0) {
        // The reader may stop at a frame's end, before the bytes run out. With 20 bytes of which
        // 12 complete a frame, that frame is judged and the other 8 go round again.
        const size_t used = reader.Take(bytes, count);
        bytes += used;
        count -= used;
        taken[side] += used;
        if (reader.Whole()) {
            // taken already counts this frame, so the end passed on is the offset in the side's
            // stream just past it.
            Judge(side, reader, events, watched, taken[side], readAt);
            judged = true;
        }
    }
    // Bytes that complete no frame do not settle the keeper, and several frames in one call share
    // a single Settle.
    if (judged)
        Settle(events);
}

void CJudge::Resume(int resumedPlies)
{
    // Resuming after moves were played would number them twice. After Resume(10) the next move is
    // ply 11.
    assert(plies == 0 && resumedPlies >= 0);
    plies = resumedPlies;
}

void CJudge::CheckFlag(Moment t, CEvents& events)
{
    if (!clock)
        return;
    const int flagged = clock->CheckFlag(t);
    if (flagged != COLOUR_NONE)
        FlagFell(flagged, t, events);
}

void CJudge::StopClock(Moment t, CEvents& events)
{
    // A clock that has stopped already adds no second clock event.
    if (!clock || clock->Clock().Stopped())
        return;
    const int flagged = clock->Stop(t);
    if (flagged != COLOUR_NONE)
        FlagFell(flagged, t, events);
    else
        ClockStopped(t, events);
}

void CJudge::FlagFell(int flagged, Moment t, CEvents& events)
{
    events.push_back(EndingEvent(keeper.FlagFell(flagged)));
    ClockStopped(t, events);
}

void CJudge::TellClock(Moment t, CEvents& events) const
{
    if (!clock)
        return;
    // Between a move's coming and its forward no time runs, for a moment:
    // the side it passed the turn to is the one whose time runs next.
    const CChessClock& state = clock->Clock();
    const int running = state.Stopped()   ? COLOUR_NONE
                        : state.Started() ? state.Turn()
                                          : COLOUR_NONE;
    // A clock not started, or stopped, is told with both times and no running side.
    CClockEvent now{ClockTimes(clock->TimesAt(t)), std::nullopt};
    if (running != COLOUR_NONE)
        now.running = SideOf(running);
    events.push_back(now);
}

void CJudge::ClockStopped(Moment t, CEvents& events)
{
    events.push_back(CClockEvent{ClockTimes(clock->TimesAt(t)), std::nullopt});
}

void CJudge::Settle(CEvents& events)
{
    if (std::optional<CRecordEvent> news = keeper.Settle())
        events.push_back(std::move(*news));
}

void CJudge::Finish(CEvents& events)
{
    if (std::optional<CRecordEvent> news = keeper.Finish())
        events.push_back(std::move(*news));
}

// Appends a whole frame to out.
template <class Frame>
static void Append(std::vector<unsigned char>& out, const Frame& frame)
{
    out.insert(out.end(), frame.begin(), frame.end());
}

void CJudge::Judge(int side, const CFrameReader& frame, CEvents& events,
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
            // For example, white sets a knight and black then a rook: the board holds the rook, so
            // white's next move is preceded by a knight message.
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
    // Tested after the spectators' part, so they go on receiving moves once judging has ended.
    if (!judging)
        return;
    // Comes before the move is played, so an oversized move frame never reaches the keeper.
    if (frame.Oversized()) {
        StopJudging(std::string("Judging ends: ") + ColourName(side) + " sent a frame of "
                        + std::to_string(frame.Length()) + " payload bytes, more than the game's "
                        + std::to_string(MAX_KEPT_PAYLOAD) + "; relaying goes on.",
                    events);
        return;
    }
    if (move)
        PlayMove(side, MoveInPayload(frame.Kept()), end, readAt, events);
}

void CJudge::PlayMove(int side, const CMove& m, uint64_t end, Moment readAt, CEvents& events)
{
    std::optional<CTimesLeft> times;
    if (clock) {
        // A flag fall does not end the method: the events then hold the ending, the stopped clock
        // and, after them, the move.
        if (clock->MoveRead(side, end, readAt) == EClockMove::kFlagFell)
            FlagFell(clock->Clock().Flagged(), readAt, events);
        // Taken after MoveRead, so that the times are those left once the clock knows of the move.
        times = clock->TimesAt(readAt);
    }
    const CPlayedMove played = keeper.Play(m, sentKind[side], side, times);
    AppendMoveEvents(played, ++plies, side, events);
    // When a flag fall has just stopped the clock, a deciding move adds no second clock event.
    if (clock && !clock->Clock().Stopped() && Decides(played.entry)) {
        clock->Stop(readAt);
        ClockStopped(readAt, events);
    }
}

void CJudge::StopJudging(const std::string& why, CEvents& events)
{
    // Nothing sets this back to true, so the notice is given once.
    judging = false;
    events.push_back(CNoticeEvent{why});
}
