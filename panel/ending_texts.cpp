/*
 * Turns an ending event into what the panel needs to show it: how long its banner stands, and its
 * words. Both follow from the event alone, since the functions keep no state. One switch over the
 * kind picks the span and another the text, and banners that name an outcome take it from the
 * event's result by way of ResultWords.
 */
#include "panel/ending_texts.h"

#include <cassert>

namespace {

// "white wins", "black wins", "the game is drawn"; for an event without a
// result (a malformed one), "the game is over".
std::string Outcome(const CEndingEvent& ending)
{
    if (!ending.result)
        return "the game is over";
    // A draw is worded here because ResultWords gives the bare "drawn", which does not read as a
    // clause after the banner's dash.
    return *ending.result == EResult::kDraw ? "the game is drawn" : ResultWords(*ending.result);
}

}  // namespace

EEndingSpan EndingSpan(const CEndingEvent& ending)
{
    switch (ending.kind) {
    case EEndingKind::kFiftyMoves:
    case EEndingKind::kThreefold:
        return EEndingSpan::kUntilNextMove;
    case EEndingKind::kNoLongerChess:
    case EEndingKind::kSheetFull:
        return EEndingSpan::kLasts;
    default:
        // The remaining kinds decide the game only if they bring a result. A checkmate event
        // without one merely lasts, so a later ending that has a result can still replace its
        // banner.
        return ending.result ? EEndingSpan::kDecides : EEndingSpan::kLasts;
    }
}

std::string EndingBanner(const CEndingEvent& ending)
{
    switch (ending.kind) {
    case EEndingKind::kCheckmate:
        return "Checkmate — " + Outcome(ending);
    case EEndingKind::kStalemate:
        return "Stalemate — the game is drawn";
    case EEndingKind::kInsufficientMaterial:
        return "Draw: insufficient material";
    case EEndingKind::kFiftyMoves:
        return "Fifty-move rule: a draw may be claimed";
    case EEndingKind::kSeventyFiveMoves:
        return "Draw: seventy-five moves without a capture or a pawn move";
    case EEndingKind::kThreefold:
        return "Threefold repetition: a draw may be claimed";
    case EEndingKind::kFivefold:
        return "Draw: fivefold repetition";
    case EEndingKind::kNoLongerChess:
        return "No longer chess: no ending is judged from here on";
    case EEndingKind::kSheetFull:
        return "Scoresheet full: no ending is judged from here on";
    case EEndingKind::kFlag: {
        // The event names the side whose time is up; a result without it
        // still tells which side lost.
        const char* whose = "A side's";
        // The event's side goes before anything the result implies. Without a side, a win for
        // black gives "White's time is up — black wins", while a draw or a missing result points
        // to neither player and keeps "A side's".
        if (ending.side)
            whose = *ending.side == ESide::kWhite ? "White's" : "Black's";
        else if (ending.result == EResult::kWhiteWins)
            whose = "Black's";
        else if (ending.result == EResult::kBlackWins)
            whose = "White's";
        return std::string(whose) + " time is up — " + Outcome(ending);
    }
    }
    // Reached only by a kind the switch does not list; where assertions are compiled out, the
    // banner falls back to the event's own text.
    assert(false && "every kind of ending has its banner");
    return ending.text;
}

std::string ResultWords(EResult result)
{
    switch (result) {
    case EResult::kWhiteWins:
        return "white wins";
    case EResult::kBlackWins:
        return "black wins";
    case EResult::kDraw:
        return "drawn";
    }
    assert(false && "every result has its words");
    return "";
}
