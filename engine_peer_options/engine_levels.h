#ifndef ENGINE_PEER_OPTIONS_ENGINE_LEVELS_H
#define ENGINE_PEER_OPTIONS_ENGINE_LEVELS_H

#include <string>
#include <vector>

// A strength of the computer opponent by name: a fixed setting of the
// engine's skill and of its thinking time per move.
struct CEngineLevel {
    const char* name;  // one word: "Beginner"
    int skill;         // the engine's "Skill Level", 0 to 20
    int movetimeMs;    // its thinking time per move
};

// Every level, weakest first: the launcher's and the engine peer's
// --level, the New Game dialog's choice and the manual pages all list
// these.
const std::vector<CEngineLevel>& EngineLevels();

// The level named name (in any case), or null.
const CEngineLevel* FindEngineLevel(const std::string& name);

// The levels' names, weakest first, as a text says them: "Beginner,
// Casual, ... or Strongest".
std::string EngineLevelNames();

// The levels as a help text lists them, a line each after a heading:
//   "  Beginner      skill  0, 50 ms a move".
std::string EngineLevelTable();

// The player's name of the engine's side in a record and on the panel:
// the engine's own name, and the level when one was chosen:
// "Stockfish 15.1 (Beginner)".
std::string EnginePlayerName(const std::string& engineName, const std::string& level);

#endif
