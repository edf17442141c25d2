#ifndef COMMAND_LINE_VERSION_H
#define COMMAND_LINE_VERSION_H

#include <string>

// What every program answers --version with, naming the command as it was
// started: "velmora-referee (Velmora chess) 1.0.0", the game's version as
// its build names it.
std::string VersionLine(const std::string& command);

#endif
