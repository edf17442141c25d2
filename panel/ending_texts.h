#ifndef PANEL_ENDING_TEXTS_H
#define PANEL_ENDING_TEXTS_H

#include <string>

#include "events/event.h"

// How long an ending's banner stands in the panel.
enum class EEndingSpan {
    kDecides,        // gives the game its result: stands for good
    kLasts,          // no ending is judged from here on: stands until a result
    kUntilNextMove,  // a draw that may be claimed: while the position stands
};

EEndingSpan EndingSpan(const CEndingEvent& ending);

// The panel's banner for an ending, one text per kind (the side that wins
// or whose time is up from the event):
//   checkmate              "Checkmate — white wins", "Checkmate — black wins"
//   stalemate              "Stalemate — the game is drawn"
//   insufficient_material  "Draw: insufficient material"
//   fifty_moves            "Fifty-move rule: a draw may be claimed"
//   seventy_five_moves     "Draw: seventy-five moves without a capture or a pawn move"
//   threefold              "Threefold repetition: a draw may be claimed"
//   fivefold               "Draw: fivefold repetition"
//   no_longer_chess        "No longer chess: no ending is judged from here on"
//   sheet_full             "Scoresheet full: no ending is judged from here on"
//   flag                   "White's time is up — black wins",
//                          "Black's time is up — the game is drawn", ...
std::string EndingBanner(const CEndingEvent& ending);

// A result in words, as the window's title gives it: "white wins",
// "black wins", "drawn".
std::string ResultWords(EResult result);

#endif
