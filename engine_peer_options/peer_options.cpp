#include "engine_peer_options/peer_options.h"

#include "input/command_name.h"
#include "input/decimal_number.h"
#include "input/option_value.h"

std::string PeerUsage(const std::string& command)
{
    return "usage: " + command + " server PORT [options]\n"
           "       " + command + " client HOST PORT [options]\n"
           "       " + command + " --help | --version\n"
           "Plays one side of a game against a player's server or client window; a UCI\n"
           "chess engine chooses the moves.\n"
           "  server PORT        listen on PORT, accept one connection and play white\n"
           "  client HOST PORT   connect to the server waiting at HOST on PORT and play black\n"
           "options:\n"
           "  --engine PATH      the engine to run (default: stockfish on PATH, then\n"
           "                     /usr/games/stockfish)\n"
           "  --movetime MS      thinking time per move in milliseconds (default 500)\n"
           "  --skill N          the engine's skill level, 0 (weakest) to 20 (default)\n"
           "  --pgn FILE         keep the game's record in FILE (PGN), rewritten as\n"
           "                     moves come, at most every 50 ms\n"
           "  --help             show this text\n"
           "  --version          show the program's version\n";
}

std::string PeerCommandName(const char* argv0) { return CommandName(argv0, "engine_peer"); }

bool ParsePeerOptions(int argc, const char* const* argv, CPeerOptions& options, std::string& error)
{
    CPeerOptions parsed;
    const std::string me = PeerCommandName(argc > 0 ? argv[0] : nullptr) + ": ";
    const COptionValues values(argc, argv, me);
    std::string positional[2];
    int positionals = 0;
    // Asked for anywhere, --help and --version are answered whatever else
    // the line holds.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            options = parsed;
            (arg == "--version" ? options.version : options.help) = true;
            return true;
        }
    }
    if (argc < 2) {
        error = me + "say server or client";
        return false;
    }
    const std::string mode = argv[1];
    if (mode != "server" && mode != "client") {
        error = me + "the first argument must be server or client, not \"" + mode + "\"";
        return false;
    }
    parsed.server = mode == "server";
    const int wanted = parsed.server ? 1 : 2;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.compare(0, 2, "--") != 0) {
            if (positionals == wanted) {
                error = me + "unexpected argument \"" + arg + "\"";
                return false;
            }
            positional[positionals++] = arg;
            continue;
        }
        bool read = false;
        if (arg == "--engine") {
            read = values.Named(i, "a path", parsed.engine, error);
        } else if (arg == "--pgn") {
            read = values.Named(i, "a file name", parsed.pgn, error);
        } else if (arg == "--movetime") {
            read = values.Number(i, "milliseconds", 1, 3600000, parsed.movetimeMs, error);
        } else if (arg == "--skill") {
            read = values.Number(i, "a level", 0, 20, parsed.skill, error);
        } else {
            error = me + "unknown option " + arg;
            return false;
        }
        if (!read)
            return false;
    }
    if (positionals < wanted) {
        error = me + (parsed.server ? "server needs a PORT" : "client needs a HOST and a PORT");
        return false;
    }
    const std::string& port = positional[wanted - 1];
    if (!ReadDecimalInt(port, 1, 65535, parsed.port)) {
        error = me + "the port must be a number from 1 to 65535, not \"" + port + "\"";
        return false;
    }
    if (!parsed.server && positional[0].empty()) {
        error = me + "HOST is empty";
        return false;
    }
    if (!parsed.server)
        parsed.host = positional[0];
    options = parsed;
    return true;
}
