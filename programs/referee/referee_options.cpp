/*
 * Builds the referee's help text and declares its command line, tying each argument to a field of
 * CRefereeOptions. Values that need their own check go through small readers that store the value
 * or return a message naming the option, and a closing rule compares the ports with one another.
 * The readers and the rule hold references into options, so options must outlive every use of
 * line.
 */
#include "programs/referee/referee_options.h"

#include "events/event_names.h"
#include "game/time_control_option.h"

std::string RefereeHelp(const std::string& command)
{
    // Seven spaces match the width of "usage: ", and the rest the command's own length, so
    // continued options line up under LISTEN_PORT. For "referee" that is 7 + 7 = 14 spaces, and
    // the bracket follows one space later.
    const std::string indent = "       " + std::string(command.size(), ' ');
    // The limits and defaults below are written out by hand, not taken from constants such as
    // CSeats::MOST or MAX_PLAYER_NAME: a change to one of those must be repeated here.
    return "usage: " + command
           + " LISTEN_PORT SERVER_HOST SERVER_PORT [--pgn FILE] [--watch WATCH_PORT]\n" + indent
           + " [--max-spectators N] [--events EVENTS_PORT]\n" + indent
           + " [--white NAME] [--black NAME] [--computer white|black]\n" + indent
           + " [--resume FILE] [--clock BASE+INCREMENT]\n"
             "       "
           + command + " --help | --version\n"
             "Stands between a game's server and its client: connects to the server\n"
    "waiting at SERVER_HOST on SERVER_PORT as its client would, waits for the\n"
    "client on LISTEN_PORT and relays every byte of the game between them,\n"
    "unchanged. It prints the scoresheet as the game goes: each move numbered,\n"
    "each ending announced, a move the rules refuse named. When a side leaves,\n"
    "the other is told after the last bytes; it ends once both have gone.\n"
    "  --pgn FILE            keep the record of the game in FILE (PGN), rewritten\n"
    "                        as moves come, at most every 50 ms\n"
    "  --watch WATCH_PORT    let spectators watch the game on WATCH_PORT, at most 8\n"
    "                        from one address\n"
    "  --max-spectators N    seat up to N spectators (1 to 1024; 64 by default)\n"
    "  --events EVENTS_PORT  publish the game's events on EVENTS_PORT, one JSON\n"
    "                        object a line, to at most 64 views\n"
    "  --white NAME          white's name (\"White\" by default), at most 64 bytes\n"
    "  --black NAME          black's name (\"Black\" by default), at most 64 bytes\n"
    "  --computer SIDE       the side the computer plays: white or black\n"
    "  --resume FILE         go on with the unfinished game recorded in FILE: its\n"
    "                        moves are sent to both sides first, and the record\n"
    "                        (FILE, unless --pgn names another) goes on\n"
    "  --clock BASE+INCREMENT\n"
    "                        keep the game's clock: BASE minutes each (3, 0.5),\n"
    "                        INCREMENT seconds added after each move (3+2);\n"
    "                        a side whose time is up loses, or draws when the\n"
    "                        other cannot checkmate\n"
    "  --help                show this text\n"
    "  --version             show the version\n";
}

namespace {

// Reads a player's name given after option into name.
std::function<std::string(const std::string&)> NameReader(const char* option, std::string& name)
{
    // name is captured by reference and written when the reader runs, not here; option is kept as
    // a bare pointer, so it must point to text that lasts, as the string literals passed below do.
    return [option, &name](const std::string& text) {
        if (ReadPlayerName(text, name))
            return std::string();
        return std::string(option) + " must be a name of 1 to " + std::to_string(MAX_PLAYER_NAME)
               + " bytes, not " + Quoted(text);
    };
}

}  // namespace

void DescribeRefereeLine(CCommandLine& line, CRefereeOptions& options)
{
    line.Port("LISTEN_PORT", options.listenPort);
    line.Word("SERVER_HOST", options.serverHost);
    line.Port("SERVER_PORT", options.serverPort);
    line.TextOption("--pgn", "a file name", options.pgnPath);
    line.PortOption("--watch", options.watchPort);
    line.NumberOption("--max-spectators", "a number of spectators", 1, (int)CSeats::MOST,
                      options.maxSpectators);
    line.PortOption("--events", options.eventsPort);
    line.ReadOption("--white", "a name", NameReader("--white", options.white));
    line.ReadOption("--black", "a name", NameReader("--black", options.black));
    // The result is stored before it is tested, so a word that names no side leaves
    // options.computer empty as well as giving the message.
    line.ReadOption("--computer", "a side, white or black", [&options](const std::string& text) {
        options.computer = SideNamed(text);
        return options.computer ? std::string()
                                : "--computer must be white or black, not " + Quoted(text);
    });
    line.TextOption("--resume", "a file name", options.resumePath);
    ClockOption(line, options.clock);
    // SERVER_PORT is not compared, since the referee connects to it and does not listen on it.
    // Each branch returns a string literal, which gives the lambda a single return type; a
    // std::string in one of them would not compile.
    line.Rule([&options] {
        if (options.watchPort == options.listenPort)
            return "the spectator port must differ from LISTEN_PORT";
        if (options.eventsPort == options.listenPort)
            return "the events port must differ from LISTEN_PORT";
        // Both ports are 0 when neither option is given, so without the test for 0 a plain command
        // line would be refused. With --watch 7000 --events 7000 the values are equal and not 0,
        // and the line is refused.
        if (options.eventsPort != 0 && options.eventsPort == options.watchPort)
            return "the events port must differ from the spectator port";
        return "";
    });
}
