/*
 * Folds the feed's events into the state the panel shows: the clock, the move list, the banner and
 * the record's path. Apply is the way in: it hands each event to the branch for its type and
 * returns an empty string, or a text saying what was wrong with it. The game event has to come
 * first, and moves must follow ply by ply. An event that is refused changes nothing.
 */
#include "panel/panel_model.h"

#include <utility>

#include "events/event_names.h"
#include "input/printable.h"
#include "game/scoresheet.h"
#include "panel/ending_texts.h"

CPanelModel::CPanelModel(std::string feedHost, int feedPort)
    : host(std::move(feedHost)), port(feedPort)
{
}

void CPanelModel::SetFeed(EFeed state, Time now, std::string detail)
{
    feed = state;
    feedDetail = std::move(detail);
    // Once the feed is over no more times will come, so the clock is frozen rather than left to
    // run down by itself.
    if (state == EFeed::kEnded || state == EFeed::kFailed)
        clock.Stop(now);
}

void CPanelModel::AddFailureLine(const std::string& line)
{
    std::string kept = Printable(line);
    if (kept.size() > MOST_FAILURE_LINE_BYTES) {
        // Cut at a character's start: never inside a UTF-8 sequence.
        size_t cut = MOST_FAILURE_LINE_BYTES;
        // The byte at cut is the first one dropped. While it is a continuation byte its character
        // began earlier, so the cut moves back to that character's first byte and drops it whole.
        while (cut > 0 && ((unsigned char)kept[cut] & 0xC0) == 0x80)
            --cut;
        kept = kept.substr(0, cut) + "…";
    }
    // Room is made before adding, so the oldest line goes and the newest are kept.
    if (failureLines.size() == MOST_FAILURE_LINES)
        failureLines.pop_front();
    failureLines.push_back(std::move(kept));
}

std::optional<CEndingEvent> CPanelModel::Banner() const
{
    // A result outranks the notice that endings are no longer judged, and that outranks a claim. A
    // claim needs no clearing: one that came at ply 40 stops matching as soon as ply 41 is
    // applied.
    if (decided)
        return decided;
    if (lasting)
        return lasting;
    if (claim && claimPly == plies)
        return claim;
    return std::nullopt;
}

std::string CPanelModel::ApplyGame(const CGameEvent& e, Time now)
{
    if (game)
        return "a second game event";
    game = e;
    moves.Start(e.fen);
    recordPath = e.record;
    // Both sides start with the full base time and neither clock runs yet.
    if (e.timeControl)
        clock.Set({e.timeControl->baseMs, e.timeControl->baseMs}, std::nullopt, now);
    return "";
}

std::string CPanelModel::ApplyMove(const CMoveEvent& e, Time now)
{
    // Checked before anything changes: after 4 plies only ply 5 is taken, so a repeated or skipped
    // move cannot shift the columns.
    if (e.ply != plies + 1)
        return "a move of ply " + std::to_string(e.ply) + " where ply " + std::to_string(plies + 1)
               + " was due";
    // Counts moves the list has no room for too, so the ply check and the claim's ply stay right
    // after the list is full.
    ++plies;
    blackMoved = blackMoved || e.side == ESide::kBlack;
    // The side that moved has stopped its clock; the other side's runs,
    // unless the referee's clock has stopped.
    if (Timed())
        clock.Set(e.times ? *e.times : clock.TimesAt(now),
                  clockStopped ? std::nullopt : std::make_optional(Opponent(e.side)), now);
    if (moves.Plies() < MAX_RECORDED_PLIES) {
        moves.Add(MoveCell(e));
        return "";
    }
    // Only the first move past the limit reports the full list; the later ones are taken silently.
    return plies == MAX_RECORDED_PLIES + 1
               ? "the move list is full at " + std::to_string(MAX_RECORDED_PLIES)
                     + " moves: the moves after them are not listed"
               : "";
}

std::string CPanelModel::Apply(const CEvent& event, Time now)
{
    // Everything below may rely on the game event having been applied.
    if (!game && !std::holds_alternative<CGameEvent>(event))
        return std::string("a ") + EventTypeName(event) + " event before the game event";
    if (const auto* e = std::get_if<CGameEvent>(&event))
        return ApplyGame(*e, now);
    if (const auto* e = std::get_if<CJoinedEvent>(&event)) {
        // Again only after a connection that ended before black played.
        if (blackMoved)
            return "black joined twice";
        joined = true;
        if (Timed())
            clock.Set(e->times ? *e->times : clock.TimesAt(now), ESide::kWhite, now);
        return "";
    }
    if (const auto* e = std::get_if<CMoveEvent>(&event))
        return ApplyMove(*e, now);
    if (const auto* e = std::get_if<CEndingEvent>(&event)) {
        switch (EndingSpan(*e)) {
        case EEndingSpan::kDecides:
            // The first result stands and later ones are ignored, whereas a lasting notice or a
            // claim is replaced by the newest.
            if (!decided)
                decided = *e;
            break;
        case EEndingSpan::kLasts:
            lasting = *e;
            break;
        case EEndingSpan::kUntilNextMove:
            claim = *e;
            claimPly = plies;
            break;
        }
        return "";
    }
    if (const auto* e = std::get_if<CClockEvent>(&event)) {
        if (!Timed())
            return "a clock event in a game without a time control";
        // Before black has joined, a clock event with no side running is just the wait for the
        // game to start. After that it sets clockStopped, and ApplyMove no longer starts the
        // opponent's clock.
        clock.Set(e->times, e->running, now);
        // Once the game has started, no clock running is the clock stopped.
        clockStopped = clockStopped || (joined && !e->running);
        return "";
    }
    if (const auto* e = std::get_if<CLeftEvent>(&event)) {
        left = e->side;
        clock.Stop(now);
        return "";
    }
    if (const auto* e = std::get_if<CSpectatorsEvent>(&event)) {
        spectators = e->count;
        return "";
    }
    if (const auto* e = std::get_if<CRecordEvent>(&event)) {
        recordPath = e->path;
        recordError = e->error;
        return "";
    }
    return "";  // a notice: the terminal's, nothing the panel shows
}
