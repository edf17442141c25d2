#ifndef PANEL_PANEL_TEXTS_H
#define PANEL_PANEL_TEXTS_H

#include <string>

#include "events/event.h"
#include "panel/panel_model.h"

// What each part of a game panel reads as, from its state. An empty text
// is a part the panel does not show.

// The window's title: "Velmora" before the game is known, "Velmora — Ann
// vs Bob" while it is played, "Velmora — black wins" (or "drawn") once an
// ending gives it its result.
std::string TitleText(const CPanelModel& model);

// A side's player: "White: Ann", "Black: Stockfish (the computer)"; a
// player named as the side is, by default, is the side alone: "White".
std::string PlayerText(const CPanelModel& model, ESide side);

// Whose move it is: "White to move", "Black to move: the computer is
// thinking"; nothing before black has joined, once the game has its
// result, or once a side has left.
std::string TurnText(const CPanelModel& model);

// The banner of the game's ending (ending_texts.h), or nothing.
std::string BannerText(const CPanelModel& model);

// The connection: the feed's own state ("Connecting to HOST port PORT…"),
// how black joins while the game waits for black ("Waiting for black: on
// the other computer run velmora client 192.168.1.20 4000"), "black has
// left the game"; nothing once black has joined.
std::string ConnectionText(const CPanelModel& model);

// "No spectators", "1 spectator", "3 spectators"; nothing in a game
// without a spectator port.
std::string SpectatorsText(const CPanelModel& model);

// Where the game is kept: "Kept in PATH", "Not recorded", or "The record
// PATH can no longer be written: ERROR".
std::string RecordText(const CPanelModel& model);

// The launcher's report of a failure: its lines, one a line; nothing when
// there is none.
std::string FailureText(const CPanelModel& model);

// A side's clock as the panel reads it out: "White's clock: 4:57, running",
// "Black's clock: 0:09.7, low"; nothing in a game without a time control.
std::string ClockDescription(const CPanelModel& model, ESide side, CPanelModel::Time now);

#endif
