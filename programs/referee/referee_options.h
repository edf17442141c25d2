#ifndef PROGRAMS_REFEREE_REFEREE_OPTIONS_H
#define PROGRAMS_REFEREE_REFEREE_OPTIONS_H

#include <string>

#include "command_line/command_line.h"
#include "programs/referee/seats.h"

// What the referee's command line asks for.
struct CRefereeOptions {
    int listenPort = 0;  // where the client joins
    std::string serverHost;
    int serverPort = 0;
    std::string pgnPath;  // empty: no record file
    int watchPort = 0;    // the spectator port; 0: none
    int maxSpectators = (int)CSeats::DEFAULT;
    std::string resumePath;  // the record of a game to go on with; empty: a new game
};

// The name the referee goes by when argv[0] names nothing.
constexpr const char* REFEREE_NAME = "referee";

// The usage and what the referee does, naming it as command.
std::string RefereeHelp(const std::string& command);

// "LISTEN_PORT SERVER_HOST SERVER_PORT [--pgn FILE] [--watch WATCH_PORT]
// [--max-spectators N] [--resume FILE]", read into options; the spectator port must differ
// from LISTEN_PORT.
void DescribeRefereeLine(CCommandLine& line, CRefereeOptions& options);

#endif
