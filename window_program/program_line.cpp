/*
 * Supplies the command-line description and help text that the start-up code picks by role. A
 * describing function declares the arguments and ties them to the target's fields, while a help
 * function builds its text around the command name it is given and closes with the shared option
 * list.
 */
#include "window_program/program_line.h"

namespace {

// What the three programs' help says last.
const char* const HELP_END =
    "The images are read from images/ in the working folder.\n"
    "  --help     print this text and end\n"
    "  --version  print the program's name and version and end\n";

std::string PlayerUsage(const std::string& command)
{
    return "usage: " + command + " [--help | --version]\n";
}

}  // namespace

void DescribeWatchLine(CCommandLine& line, CConnectionTarget& target)
{
    line.Word("HOST", target.address);
    line.Port("PORT", target.port);
}

// Declares no argument, so target keeps its defaults; Connect ignores it for a player and uses the
// terminal answers instead.
void DescribePlayerLine(CCommandLine&, CConnectionTarget&) {}

std::string ServerHelp(const std::string& command)
{
    // PlayerUsage returns a std::string, which makes each + a concatenation; the adjacent literals
    // are joined before any + applies.
    return PlayerUsage(command)
           + "Plays white in a chess game for two players over TCP: waits on a port\n"
             "for the client program of the black player, then opens the game window.\n"
             "It takes no arguments: it asks on the terminal for the port to listen on.\n"
           + HELP_END;
}

std::string ClientHelp(const std::string& command)
{
    return PlayerUsage(command)
           + "Plays black in a chess game for two players over TCP: connects to the\n"
             "server program of the white player, then opens the game window.\n"
             "It takes no arguments: it asks on the terminal for the server's IPv4\n"
             "address or host name and for its port.\n"
           + HELP_END;
}

std::string WatchHelp(const std::string& command)
{
    return "usage: " + command + " HOST PORT\n"
           + "       " + command + " --help | --version\n"
           + "Shows a chess game live, as its players see it, from the spectator port\n"
             "PORT of the referee at HOST (an IPv4 address or a host name). It moves\n"
             "no piece and sends nothing.\n"
           + HELP_END;
}
