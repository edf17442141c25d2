#ifndef TESTS_PANEL_PANEL_FEED_H
#define TESTS_PANEL_PANEL_FEED_H

#include <string>
#include <vector>

#include "events/event.h"

// Events as a referee's feed sends them, for the panel's tests.

extern const char* const INITIAL_FEN;

// A game of two people on port 4000, untimed, recorded, with spectators.
CGameEvent TwoPlayers();

// A move of ply in standard algebraic notation, its text numbered as the
// scoresheet numbers it from the initial position.
CMoveEvent Move(int ply, const std::string& san, const std::string& uci = "a1a2");

// A move the rules refuse, as the scoresheet writes it.
CMoveEvent Refused(int ply, const std::string& uci);

CEndingEvent Ending(EEndingKind kind, std::optional<EResult> result,
                    std::optional<ESide> side = std::nullopt);

// The moves of a game in standard algebraic notation, from ply 1.
std::vector<CEvent> Moves(const std::vector<std::string>& sans);

#endif
