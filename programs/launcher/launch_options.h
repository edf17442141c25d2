#ifndef PROGRAMS_LAUNCHER_LAUNCH_OPTIONS_H
#define PROGRAMS_LAUNCHER_LAUNCH_OPTIONS_H

#include <string>
#include <vector>

// What the launcher is asked to start.
enum class LaunchMode {
    kTwoWindows,  // both players' windows on this machine
    kComputer,    // the player's window against the engine peer
    kServer,      // white's window of a network game
    kClient,      // black's window of a network game
    kWatch        // a spectator's window
};

struct CLaunchOptions {
    LaunchMode mode = LaunchMode::kTwoWindows;
    bool playerIsWhite = true;            // computer: the colour of the player's window
    std::vector<std::string> engineArgs;  // computer: passed on to the engine peer
    std::string host;                     // client (when given), watch
    int port = 0;                         // 0: not given
    bool noReferee = false;               // play direct, without the referee between
    bool watch = false;                   // two windows: a third, watching window
};

enum class LaunchRequest { kRun, kHelp, kVersion, kMisuse };

extern const char* const LAUNCHER_USAGE;

// Reads the launcher's arguments (without the program name). On Misuse,
// error says what is wrong in one line.
LaunchRequest ParseLaunchOptions(const std::vector<std::string>& args, CLaunchOptions& options,
                                 std::string& error);

// A port typed to the launcher: a decimal number from 1 to 65535, nothing
// else (no sign, no blank, no other digits around it).
bool ParseLaunchPort(const std::string& text, int& port);

#endif
