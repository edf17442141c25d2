#ifndef WINDOW_PROGRAM_WATCH_ARGUMENTS_H
#define WINDOW_PROGRAM_WATCH_ARGUMENTS_H

#include <string>

// The watch program's command line, "HOST PORT": the two answers the
// client's dialogue asks for, the port read by its rule (ReadPort), each
// given whole as one argument. "--help" and "--version" alone are answered
// before (RunProgram).
struct CWatchArguments {
    std::string host;
    int port = 0;
};

// The usage line, shown after a fault in the arguments and first in the
// help text.
extern const char* const WATCH_USAGE;

// Reads argv[1..argc-1]. Returns false, with error saying what is wrong (one
// line, no line end), for anything but HOST PORT.
bool ParseWatchArguments(int argc, const char* const* argv, CWatchArguments& arguments,
                         std::string& error);

#endif
