/*
 * Turns the command line into a CPeerOptions, or into a text saying what is wrong with it. The
 * first argument picks the mode, which fixes how many positional arguments must follow. One loop
 * then sorts the rest into positionals and option values, and the port and host are taken only
 * once their count is known to be right.
 */
#include "programs/engine_peer/peer_options.h"

#include "input/decimal_number.h"

// The defaults quoted here are CPeerOptions' initial values, and the skill range is the one
// ParsePeerOptions checks: a change to either must be made in both places.
const char* const PEER_USAGE =
    "usage: engine_peer server PORT [options]\n"
    "       engine_peer client HOST PORT [options]\n"
    "Plays one side of a game against a player's server or client window; a UCI\n"
    "chess engine chooses the moves.\n"
    "  server PORT        listen on PORT, accept one connection and play white\n"
    "  client HOST PORT   connect to the server waiting at HOST on PORT and play black\n"
    "options:\n"
    "  --engine PATH      the engine to run (default: stockfish on PATH, then\n"
    "                     /usr/games/stockfish)\n"
    "  --movetime MS      thinking time per move in milliseconds (default 500)\n"
    "  --skill N          the engine's skill level, 0 (weakest) to 20 (default)\n";

namespace {

// A whole decimal number from low to high, read by the rule of every
// number a user gives the programs.
bool ReadNumber(const std::string& text, long low, long high, int& value)
{
    long number = 0;
    if (!ReadDecimal(text, low, high, number))
        return false;
    // The cast loses nothing while high fits an int, as the callers' bounds do (at most 3600000).
    // On failure value is left untouched.
    value = (int)number;
    return true;
}

}  // namespace

bool ParsePeerOptions(int argc, const char* const* argv, CPeerOptions& options, std::string& error)
{
    // Filled in apart from options, which therefore stays as it was on every failing return.
    CPeerOptions parsed;
    std::string positional[2];
    int positionals = 0;
    if (argc < 2) {
        error = "engine_peer: say server or client";
        return false;
    }
    const std::string mode = argv[1];
    // Help is recognised only as the first argument; later on, "--help" is an unknown option.
    if (mode == "--help" || mode == "-h") {
        options = parsed;
        options.help = true;
        return true;
    }
    if (mode != "server" && mode != "client") {
        error = "engine_peer: the first argument must be server or client, not \"" + mode + "\"";
        return false;
    }
    parsed.server = mode == "server";
    const int wanted = parsed.server ? 1 : 2;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options may stand before, between or after the positionals. A single dash makes no
        // option: "-5" is a positional, refused later as a port.
        if (arg.compare(0, 2, "--") != 0) {
            // Checked before the store, which also keeps the index inside the array.
            if (positionals == wanted) {
                error = "engine_peer: unexpected argument \"" + arg + "\"";
                return false;
            }
            positional[positionals++] = arg;
            continue;
        }
        if (arg != "--engine" && arg != "--movetime" && arg != "--skill") {
            error = "engine_peer: unknown option " + arg;
            return false;
        }
        if (i + 1 == argc) {
            error = "engine_peer: " + arg + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like, even if it starts with dashes. A
        // repeated option keeps its last value.
        const std::string value = argv[++i];
        if (arg == "--engine") {
            if (value.empty()) {
                error = "engine_peer: --engine needs a path";
                return false;
            }
            parsed.engine = value;
        } else if (arg == "--movetime") {
            if (!ReadNumber(value, 1, 3600000, parsed.movetimeMs)) {
                error = "engine_peer: --movetime takes milliseconds from 1 to 3600000, not \""
                        + value + "\"";
                return false;
            }
        } else if (!ReadNumber(value, 0, 20, parsed.skill)) {
            error = "engine_peer: --skill takes a level from 0 to 20, not \"" + value + "\"";
            return false;
        }
    }
    if (positionals < wanted) {
        error = parsed.server ? "engine_peer: server needs a PORT"
                              : "engine_peer: client needs a HOST and a PORT";
        return false;
    }
    // The port comes last in both modes: index 0 for server, index 1 for client, after the host.
    const std::string& port = positional[wanted - 1];
    if (!ReadNumber(port, 1, 65535, parsed.port)) {
        error = "engine_peer: the port must be a number from 1 to 65535, not \"" + port + "\"";
        return false;
    }
    if (!parsed.server)
        parsed.host = positional[0];
    options = parsed;
    return true;
}
