/*
 * Turns what the scoresheet, the clock and the record report into the values that views are sent.
 * The functions keep no state between calls, so the order of events is the order in which callers
 * append them. AppendMoveEvents does the most: it builds the move event, then uses EndingEvent for
 * what the move brought about, and EndingEvent in turn maps the sheet's kind with KindOf.
 */
#include "programs/referee/game_events.h"

#include <cassert>
#include <filesystem>

#include "events/event_names.h"
#include "game/record_writer.h"
#include "programs/referee/judge.h"

ESide SideOf(int side)
{
    assert(side == SIDE_WHITE || side == SIDE_BLACK);
    return side == SIDE_WHITE ? ESide::kWhite : ESide::kBlack;
}

namespace {

EEndingKind KindOf(EEnding ending)
{
    switch (ending) {
    case EEnding::kCheckmate:
        return EEndingKind::kCheckmate;
    case EEnding::kStalemate:
        return EEndingKind::kStalemate;
    case EEnding::kInsufficientMaterial:
        return EEndingKind::kInsufficientMaterial;
    case EEnding::kSeventyFiveMoves:
        return EEndingKind::kSeventyFiveMoves;
    case EEnding::kFivefoldRepetition:
        return EEndingKind::kFivefold;
    case EEnding::kFiftyMoveClaim:
        return EEndingKind::kFiftyMoves;
    case EEnding::kThreefoldClaim:
        return EEndingKind::kThreefold;
    case EEnding::kNoLongerChess:
        return EEndingKind::kNoLongerChess;
    case EEnding::kSheetFull:
        return EEndingKind::kSheetFull;
    // Both flag endings share one kind; the text and the result taken from the ending are left to
    // tell a drawn one from a lost one.
    case EEnding::kFlagFall:
    case EEnding::kFlagFallDrawn:
        return EEndingKind::kFlag;
    }
    assert(!"an ending of a kind the feed does not name");
    return EEndingKind::kNoLongerChess;
}

}  // namespace

CEventTimeControl EventTimeControl(const CTimeControl& control)
{
    return {control.Text(), control.BaseMs(), control.IncrementMs()};
}

CClockTimes ClockTimes(const CTimesLeft& times) { return {times.whiteMs, times.blackMs}; }

CEndingEvent EndingEvent(const CEnding& ending)
{
    CEndingEvent event;
    event.kind = KindOf(ending.kind);
    event.text = EndingText(ending);
    const char* result = EndingResult(ending);
    // No result leaves event.result as it was built, since ResultNamed needs a name to look up.
    if (result != nullptr)
        event.result = ResultNamed(result);
    // The colour is converted for a flag only: SideOf asserts that it is given white or black.
    if (event.kind == EEndingKind::kFlag)
        event.side = SideOf(ending.colour);
    return event;
}

void AppendMoveEvents(const CPlayedMove& played, int ply, int side, CEvents& events)
{
    CMoveEvent move;
    move.ply = ply;
    move.side = SideOf(side);
    move.text = played.line;
    // A move that is not legal is still announced, with its line but without san.
    if (played.entry.status == EMoveStatus::kLegal)
        move.san = played.entry.text;
    move.uci = played.uci;
    move.fen = played.fen;
    if (played.entry.times)
        move.times = ClockTimes(*played.entry.times);
    events.push_back(move);
    for (const CEnding& ending : played.entry.endings)
        events.push_back(EndingEvent(ending));
}

std::string EventRecordPath(const std::string& path)
{
    // A relative path is resolved against the working directory at the time of the call.
    return std::filesystem::absolute(path).string();
}

CRecordEvent RecordFailureEvent(const CRecordError& failure)
{
    CRecordEvent event;
    event.path = EventRecordPath(failure.path);
    event.error = failure.reason;
    event.text = RecordStoppedLine(failure);
    return event;
}
