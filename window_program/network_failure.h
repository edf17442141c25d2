#ifndef WINDOW_PROGRAM_NETWORK_FAILURE_H
#define WINDOW_PROGRAM_NETWORK_FAILURE_H

#include <string>

// How a program ends after a network failure: the failure's text on
// standard output, then status 1.
[[noreturn]] void ExitOnNetworkFailure(const std::string& text);

#endif
