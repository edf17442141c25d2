/*
 * Turns "/usr/bin/chess" into "chess"; a path ending in a slash gives the fallback.
 */
#include "input/command_name.h"

std::string CommandName(const char* argv0, const char* fallback)
{
    const std::string path = argv0 != nullptr ? argv0 : "";
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? fallback : name;
}
