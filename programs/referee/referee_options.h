#ifndef PROGRAMS_REFEREE_REFEREE_OPTIONS_H
#define PROGRAMS_REFEREE_REFEREE_OPTIONS_H

#include <cstddef>
#include <string>

#include "programs/referee/seats.h"

// What the referee's command line asks for.
struct CRefereeOptions {
    bool help = false;
    bool version = false;
    int listenPort = 0;  // where the client joins
    std::string serverHost;
    int serverPort = 0;
    std::string pgnPath;  // empty: no record file
    int watchPort = 0;    // the spectator port; 0: none
    size_t maxSpectators = CSeats::DEFAULT;
};

// The name the program was started as (CommandName), its own name when
// argv0 names nothing.
std::string RefereeCommandName(const char* argv0);
// The usage text, naming the program as command.
std::string RefereeUsage(const std::string& command);
// What --help adds to the usage.
extern const char* const REFEREE_HELP;

// Reads "LISTEN_PORT SERVER_HOST SERVER_PORT [--pgn FILE] [--watch PORT]
// [--max-spectators N]",
// "--help" or "--version". Returns false, with error saying what is wrong,
// for anything else.
bool ParseRefereeOptions(int argc, const char* const* argv, CRefereeOptions& options,
                         std::string& error);

#endif
