#ifndef INPUT_COMMAND_NAME_H
#define INPUT_COMMAND_NAME_H

#include <string>

// The name a program was started as, for its usage and its messages: the
// last part of argv0 (an installed command runs the program under the
// command's own name), or fallback when argv0 is missing or names nothing.
std::string CommandName(const char* argv0, const char* fallback);

#endif
