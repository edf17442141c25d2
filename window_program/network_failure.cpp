/*
 * Ends the program through std::exit, so no caller's locals are destroyed.
 */
#include "window_program/network_failure.h"

#include <cstdlib>
#include <iostream>

void ExitOnNetworkFailure(const std::string& text)
{
    std::cout << text << std::endl;
    std::exit(1);
}
