#ifndef PROGRAMS_WATCH_ARGUMENTS_H
#define PROGRAMS_WATCH_ARGUMENTS_H

#include <string>

// What the watch program's command line asks for: "HOST PORT", where the
// two words are what the client's dialogue asks for, read by the same
// rules, or "--help", or "--version".
struct CWatchArguments {
    enum class Action { Watch, Help, Version };
    Action action = Action::Watch;
    std::string host;
    int port = 0;
};

// The usage line, shown after a fault in the arguments, and what --help
// shows after it.
extern const char* const WATCH_USAGE;
extern const char* const WATCH_HELP;

// Reads argv[1..argc-1]. Returns false, with error saying what is wrong (one
// line, no line end), for anything but the forms above; --help or --version
// anywhere wins over the other arguments.
bool ParseWatchArguments(int argc, const char* const* argv, CWatchArguments& arguments,
                         std::string& error);

#endif
