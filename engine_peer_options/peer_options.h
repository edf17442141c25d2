#ifndef ENGINE_PEER_OPTIONS_PEER_OPTIONS_H
#define ENGINE_PEER_OPTIONS_PEER_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "game/time_control.h"

// What the engine peer's command line asks for.
struct CPeerOptions {
    bool server = false;  // listen and play white; otherwise connect and play black
    std::string host;     // client only
    int port = 0;
    std::string engine;  // empty: the default engine
    int movetimeMs = 500;
    int skill = 20;
    std::string level;   // a level by name (EngineLevels); empty: none, skill and movetime as given
    std::string pgn;     // the record file to keep; empty: none
    std::string resume;  // the record of the game to go on with; empty: a new game
    std::optional<CTimeControl> clock;  // the time control played on; none: movetime
    int eventsPort = 0;  // the referee's events port, for the clock's figures; 0: none
};

// The name the engine peer goes by when argv[0] names nothing.
constexpr const char* PEER_NAME = "engine_peer";

// The engine's options (DescribeEngineOptions) as a usage shows them.
constexpr const char* ENGINE_OPTIONS_SYNOPSIS =
    "[--engine PATH] [--level NAME] [--movetime MS] [--skill N]";

// The usage and what the engine peer does, naming it as command.
std::string PeerHelp(const std::string& command);

// The engine: "--engine PATH", "--level NAME" (which sets the skill and
// the thinking time, and so excludes their options), "--movetime MS",
// "--skill N", read into options. The launcher's computer game takes them
// too (its record is the referee's, which the launcher names).
void DescribeEngineOptions(CArguments& arguments, CPeerOptions& options);

// The engine and the engine peer's record and clock: DescribeEngineOptions,
// "--pgn FILE", "--clock BASE+INCREMENT" and "--events PORT" (the
// referee's events port on the host the game connection reaches, whose
// figures the clock takes; it needs --clock).
void DescribePeerOptions(CArguments& arguments, CPeerOptions& options);

// The engine's name as a player's, for the panel and the record: its
// program's name from --engine (the default engine's when none is given),
// its first letter raised, and its skill level: "Stockfish, level 20".
std::string EngineName(const CPeerOptions& options);

// "server PORT [options] [--resume FILE]" or "client HOST PORT [options]
// [--resume FILE]", read into options.
void DescribePeerLine(CCommandLine& line, CPeerOptions& options);

// The options of DescribePeerOptions that options holds other than by
// default, as words of a command line that gives them.
std::vector<std::string> PeerOptionWords(const CPeerOptions& options);

#endif
