#include "programs/referee/referee_options.h"

std::string RefereeHelp(const std::string& command)
{
    return "usage: " + command
           + " LISTEN_PORT SERVER_HOST SERVER_PORT [--pgn FILE] [--watch WATCH_PORT]\n"
             "       "
           + std::string(command.size(), ' ')
           + " [--max-spectators N] [--resume FILE]\n"
             "       "
           + command + " --help | --version\n"
             "Stands between a game's server and its client: connects to the server\n"
    "waiting at SERVER_HOST on SERVER_PORT as its client would, waits for the\n"
    "client on LISTEN_PORT and relays every byte of the game between them,\n"
    "unchanged. It prints the scoresheet as the game goes: each move numbered,\n"
    "each ending announced, a move the rules refuse named. When a side leaves,\n"
    "the other is told after the last bytes; it ends once both have gone.\n"
    "  --pgn FILE          keep the record of the game in FILE (PGN), rewritten\n"
    "                      as moves come, at most every 50 ms\n"
    "  --watch WATCH_PORT  let spectators watch the game on WATCH_PORT, at most 8\n"
    "                      from one address\n"
    "  --max-spectators N  seat up to N spectators (1 to 1024; 64 by default)\n"
    "  --resume FILE       go on with the unfinished game recorded in FILE: its\n"
    "                      moves are sent to both sides first, and the record\n"
    "                      (FILE, unless --pgn names another) goes on\n"
    "  --help              show this text\n"
    "  --version           show the version\n";
}

void DescribeRefereeLine(CCommandLine& line, CRefereeOptions& options)
{
    line.Port("LISTEN_PORT", options.listenPort);
    line.Word("SERVER_HOST", options.serverHost);
    line.Port("SERVER_PORT", options.serverPort);
    line.TextOption("--pgn", "a file name", options.pgnPath);
    line.PortOption("--watch", options.watchPort);
    line.NumberOption("--max-spectators", "a number of spectators", 1, (int)CSeats::MOST,
                      options.maxSpectators);
    line.TextOption("--resume", "a file name", options.resumePath);
    line.Rule([&options] {
        return options.watchPort == options.listenPort
                   ? "the spectator port must differ from LISTEN_PORT"
                   : "";
    });
}
