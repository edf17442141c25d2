#ifndef PROGRAMS_LAUNCHER_LAUNCH_OPTIONS_H
#define PROGRAMS_LAUNCHER_LAUNCH_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "engine_peer_options/peer_options.h"
#include "game/time_control.h"

// What the launcher is asked to start (its modes: one row each in the
// table of launch_options.cpp).
enum class LaunchMode {
    kTwoWindows,  // both players' windows on this machine
    kComputer,    // the player's window against the engine peer
    kServer,      // white's window of a network game
    kClient,      // black's window of a network game
    kWatch,       // a spectator's window
    kResume,      // a saved game going on, on this machine
    kOpen,        // a saved game stepped through in a watch window
    kNewGame      // the New Game dialog, which starts the game chosen
};

struct CLaunchOptions {
    LaunchMode mode = LaunchMode::kTwoWindows;
    std::string colour = "white";         // computer: the colour of the player's window
    bool playerIsWhite = true;            // the same, read
    CPeerOptions engine;                  // computer: the engine's options
    std::vector<std::string> engineArgs;  // the same, passed on to the engine peer
    std::string host;                     // client (when given), watch
    int port = 0;                         // 0: not given
    bool noReferee = false;               // play direct, without the referee between
    bool watch = false;                   // two windows: a third, watching window
    std::string pgn;                      // the record file; empty: one in the games folder
    bool noRecord = false;                // no record at all
    bool noPanel = false;                 // no panel: the terminal alone
    std::optional<CTimeControl> clock;    // the time control; none: untimed
    std::string resume;  // resume, server: the record of the game to go on with; empty: resume
                         // takes the newest unfinished one, server starts a new game
    std::string open;    // open: the PGN file
    int game = 1;        // open: the game of the file, from 1
    std::string page;    // new: the dialog's first page; empty: the last one
    bool noFailureWindow = false;  // a failure on standard error alone, for the caller
};

// The name the launcher goes by when argv[0] names nothing.
constexpr const char* LAUNCHER_NAME = "velmora";

// The usage and what each mode starts, naming the launcher as command.
std::string LauncherHelp(const std::string& command);

// The launcher's arguments: no mode (two windows), or a mode's word and its
// arguments (its row), and the options several modes share (--watch,
// --no-referee, --pgn, --no-record, --no-panel, --clock) where they have a
// meaning;
// read into options.
void DescribeLaunchLine(CCommandLine& line, CLaunchOptions& options);

// Whether the game goes through the referee: it judges, keeps the record
// and publishes the events.
bool UsesReferee(const CLaunchOptions& options);

// Whether the programs a launch starts are more than one, the panel apart
// (its own lines name it, and it says nothing unless something is wrong),
// so that they share the terminal: each line then starts with its
// program's name.
bool SeveralPrograms(const CLaunchOptions& options);

#endif
