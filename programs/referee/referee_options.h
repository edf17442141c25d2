#ifndef PROGRAMS_REFEREE_REFEREE_OPTIONS_H
#define PROGRAMS_REFEREE_REFEREE_OPTIONS_H

#include <optional>
#include <string>

#include "command_line/command_line.h"
#include "events/event.h"
#include "game/player_name.h"
#include "game/time_control.h"
#include "programs/referee/seats.h"

// What the referee's command line asks for.
struct CRefereeOptions {
    int listenPort = 0;  // where the client joins
    std::string serverHost;
    int serverPort = 0;
    std::string pgnPath;  // empty: no record file
    int watchPort = 0;    // the spectator port; 0: none
    int maxSpectators = (int)CSeats::DEFAULT;
    int eventsPort = 0;  // the events feed's port; 0: none
    std::string white = DEFAULT_WHITE_NAME;
    std::string black = DEFAULT_BLACK_NAME;
    std::optional<ESide> computer;      // the side the computer plays, if any
    std::string resumePath;             // the record of a game to go on with; empty: a new game
    std::optional<CTimeControl> clock;  // the time control; none: untimed
};

// The name the referee goes by when argv[0] names nothing.
constexpr const char* REFEREE_NAME = "referee";

// The usage and what the referee does, naming it as command.
std::string RefereeHelp(const std::string& command);

// "LISTEN_PORT SERVER_HOST SERVER_PORT [--pgn FILE] [--watch WATCH_PORT]
// [--max-spectators N] [--events EVENTS_PORT] [--white NAME] [--black NAME]
// [--computer white|black] [--resume FILE] [--clock BASE+INCREMENT]", read
// into options; the ports it listens on must differ from one another, and
// each name is kept as ReadPlayerName keeps it.
void DescribeRefereeLine(CCommandLine& line, CRefereeOptions& options);

#endif
