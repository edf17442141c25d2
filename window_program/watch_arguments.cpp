#include "window_program/watch_arguments.h"

#include <cctype>
#include <sstream>

#include "window_program/startup.h"

const char* const WATCH_USAGE = "usage: watch HOST PORT\n";

namespace {

// A word such as -1 is a faulty number, not an option.
bool IsOption(const std::string& arg)
{
    return arg.size() > 1 && arg[0] == '-' && !std::isdigit((unsigned char)arg[1]);
}

// The port as the client's dialogue reads it (ReadPort), but given whole:
// one word, nothing before or after it.
bool ReadPortArgument(const std::string& text, int& port)
{
    if (text.empty() || text.find_first_of(" \t\n\v\f\r") != std::string::npos)
        return false;
    std::istringstream in(text);
    return ReadPort(in, port);
}

}  // namespace

bool ParseWatchArguments(int argc, const char* const* argv, CWatchArguments& arguments,
                         std::string& error)
{
    CWatchArguments parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (IsOption(arg)) {
            error = "watch: unknown option \"" + arg + "\"";
            return false;
        }
    }
    if (argc != 3) {
        error = argc < 3 ? "watch: give the referee's HOST and its spectator PORT"
                         : "watch: unexpected argument \"" + std::string(argv[3]) + "\"";
        return false;
    }
    parsed.host = argv[1];
    if (parsed.host.empty()) {
        error = "watch: the HOST is empty";
        return false;
    }
    if (!ReadPortArgument(argv[2], parsed.port)) {
        error = "watch: \"" + std::string(argv[2]) + "\" is not a port number";
        return false;
    }
    arguments = parsed;
    return true;
}
