#ifndef PROGRAMS_LAUNCHER_LAUNCH_OPTIONS_H
#define PROGRAMS_LAUNCHER_LAUNCH_OPTIONS_H

#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "engine_peer_options/peer_options.h"

// What the launcher is asked to start (its modes: one row each in the
// table of launch_options.cpp).
enum class LaunchMode {
    kTwoWindows,  // both players' windows on this machine
    kComputer,    // the player's window against the engine peer
    kServer,      // white's window of a network game
    kClient,      // black's window of a network game
    kWatch,       // a spectator's window
    kNewGame      // the New Game dialog, which starts the game chosen
};

struct CLaunchOptions {
    LaunchMode mode = LaunchMode::kTwoWindows;
    std::string colour = "white";         // computer: the colour of the player's window
    bool playerIsWhite = true;            // the same, read
    CPeerOptions engine;                  // computer: the engine peer's options
    std::vector<std::string> engineArgs;  // the same, passed on to the engine peer
    std::string host;                     // client (when given), watch
    int port = 0;                         // 0: not given
    bool noReferee = false;               // play direct, without the referee between
    bool watch = false;                   // two windows: a third, watching window
    std::string page;                     // new: the dialog's first page; empty: the last one
};

// The name the launcher goes by when argv[0] names nothing.
constexpr const char* LAUNCHER_NAME = "velmora";

// The usage and what each mode starts, naming the launcher as command.
std::string LauncherHelp(const std::string& command);

// The launcher's arguments: no mode (two windows), or a mode's word and its
// arguments (its row), and the flags --watch and --no-referee where they
// have a meaning; read into options.
void DescribeLaunchLine(CCommandLine& line, CLaunchOptions& options);

// Whether the programs a launch starts are more than one, so that they
// share the terminal.
bool SeveralPrograms(const CLaunchOptions& options);

#endif
