#ifndef PROGRAMS_ENGINE_PEER_PEER_OPTIONS_H
#define PROGRAMS_ENGINE_PEER_PEER_OPTIONS_H

#include <string>

// What the engine peer's command line asks for.
struct CPeerOptions {
    bool help = false;
    bool server = false;  // listen and play white; otherwise connect and play black
    std::string host;     // client only
    int port = 0;
    std::string engine;  // empty: the default engine
    int movetimeMs = 500;
    int skill = 20;
};

extern const char* const PEER_USAGE;

// Reads "server PORT [options]", "client HOST PORT [options]" or "--help".
// Returns false, with error saying what is wrong, for anything else.
bool ParsePeerOptions(int argc, const char* const* argv, CPeerOptions& options, std::string& error);

#endif
