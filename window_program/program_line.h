#ifndef WINDOW_PROGRAM_PROGRAM_LINE_H
#define WINDOW_PROGRAM_PROGRAM_LINE_H

#include <string>

#include "command_line/command_line.h"

// Where a window program connects or listens. A spectator is told on its
// command line, "HOST PORT"; the players take no argument but --help and
// --version: the terminal dialogue asks them.
struct CConnectionTarget {
    std::string address;  // the connecting end only
    int port = 0;
};

// The spectator's "HOST PORT", read into target.
void DescribeWatchLine(CCommandLine& line, CConnectionTarget& target);
// The players' line, which holds nothing.
void DescribePlayerLine(CCommandLine& line, CConnectionTarget& target);

// The usage and what each program does, naming it as command.
std::string ServerHelp(const std::string& command);
std::string ClientHelp(const std::string& command);
std::string WatchHelp(const std::string& command);

#endif
