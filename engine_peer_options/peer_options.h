#ifndef ENGINE_PEER_OPTIONS_PEER_OPTIONS_H
#define ENGINE_PEER_OPTIONS_PEER_OPTIONS_H

#include <string>

// What the engine peer's command line asks for.
struct CPeerOptions {
    bool help = false;
    bool version = false;
    bool server = false;  // listen and play white; otherwise connect and play black
    std::string host;     // client only
    int port = 0;
    std::string engine;  // empty: the default engine
    int movetimeMs = 500;
    int skill = 20;
    std::string pgn;  // the record file to keep; empty: none
};

// The usage text, naming the program as command.
std::string PeerUsage(const std::string& command);

// The name the program was started as (CommandName), its own name when
// argv0 names nothing.
std::string PeerCommandName(const char* argv0);

// Reads "server PORT [options]", "client HOST PORT [options]", or a line
// holding "--help" (or "-h") or "--version". Returns false, with error
// saying what is wrong (after the command's name), for anything else.
bool ParsePeerOptions(int argc, const char* const* argv, CPeerOptions& options, std::string& error);

#endif
