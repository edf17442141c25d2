#include "programs/launcher/launch_options.h"

#include <cassert>
#include <cstddef>

#include "engine_peer_options/peer_options.h"

const char* const LAUNCHER_USAGE =
    "usage: velmora [--watch] [--no-referee]\n"
    "       velmora computer [white|black] [--engine PATH] [--movetime MS] [--skill N]\n"
    "                        [--pgn FILE]\n"
    "       velmora server [PORT] [--no-referee]\n"
    "       velmora client [HOST [PORT]]\n"
    "       velmora watch HOST PORT\n"
    "       velmora --help | --version\n"
    "Starts a game of chess:\n"
    "  (no mode)     two windows on this machine, side by side, through the referee;\n"
    "                --watch opens a third, watching window\n"
    "  computer      your window (white unless black is given) against the computer\n"
    "  server        the white player of a network game, waiting on PORT (default: a\n"
    "                free port) behind the referee; spectators connect to PORT + 1\n"
    "  client        the black player, connecting to the server at HOST on PORT\n"
    "                (what is not given is asked on the terminal)\n"
    "  watch         a spectator's window on the game of the server at HOST, whose\n"
    "                spectator port is PORT\n"
    "  --no-referee  the two players' programs connect to each other directly\n";

namespace {

bool IsOption(const std::string& arg) { return !arg.empty() && arg[0] == '-'; }

// What each mode is called in the messages and what it takes: how many
// positional arguments (at least, at most), and whether --no-referee and
// --watch have a meaning with it.
struct CModeRule {
    LaunchMode mode;
    const char* name;
    std::size_t least, most;
    bool refereeChoice, watchChoice;
};

constexpr CModeRule MODE_RULES[] = {
    {LaunchMode::kTwoWindows, "two windows", 0, 0, true, true},
    {LaunchMode::kComputer, "computer", 0, 0, false, false},  // its options: ParseComputer
    {LaunchMode::kServer, "server", 0, 1, true, false},
    {LaunchMode::kClient, "client", 0, 2, false, false},
    {LaunchMode::kWatch, "watch", 2, 2, false, false},
};

const CModeRule& RuleOf(LaunchMode mode)
{
    for (const CModeRule& rule : MODE_RULES)
        if (rule.mode == mode)
            return rule;
    assert(!"every launch mode has a row in MODE_RULES");
    return MODE_RULES[0];
}

// The engine peer's options after "computer [colour]", checked by the
// engine peer's own reader, so that a wrong one is refused before anything
// starts.
LaunchRequest ParseComputer(const std::vector<std::string>& args, std::size_t next,
                            CLaunchOptions& options, std::string& error)
{
    if (next < args.size() && !IsOption(args[next])) {
        if (args[next] != "white" && args[next] != "black") {
            error = "velmora: the colour is white or black, not \"" + args[next] + "\"";
            return LaunchRequest::kMisuse;
        }
        options.playerIsWhite = args[next] == "white";
        ++next;
    }
    options.engineArgs.assign(args.begin() + next, args.end());
    for (const std::string& arg : options.engineArgs)
        if (arg == "--help" || arg == "-h")
            return LaunchRequest::kHelp;
    std::vector<const char*> peerArgs = {"velmora computer", "client", "127.0.0.1", "1"};
    for (const std::string& arg : options.engineArgs)
        peerArgs.push_back(arg.c_str());
    CPeerOptions peer;
    if (!ParsePeerOptions((int)peerArgs.size(), peerArgs.data(), peer, error))
        return LaunchRequest::kMisuse;
    return LaunchRequest::kRun;
}

}  // namespace

bool ParseLaunchPort(const std::string& text, int& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

LaunchRequest ParseLaunchOptions(const std::vector<std::string>& args, CLaunchOptions& options,
                                 std::string& error)
{
    CLaunchOptions parsed;
    bool modeGiven = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
            return LaunchRequest::kHelp;
        if (arg == "--version")
            return LaunchRequest::kVersion;
        if (arg == "--no-referee") {
            parsed.noReferee = true;
        } else if (arg == "--watch") {
            parsed.watch = true;
        } else if (IsOption(arg)) {
            error = "velmora: unknown option " + arg;
            return LaunchRequest::kMisuse;
        } else if (!modeGiven) {
            modeGiven = true;
            if (arg == "computer") {
                parsed.mode = LaunchMode::kComputer;
                LaunchRequest request = ParseComputer(args, i + 1, parsed, error);
                if (request == LaunchRequest::kRun && (parsed.noReferee || parsed.watch)) {
                    error = std::string("velmora: ") + (parsed.watch ? "--watch" : "--no-referee")
                            + " has no meaning with computer";
                    return LaunchRequest::kMisuse;
                }
                if (request == LaunchRequest::kRun)
                    options = parsed;
                return request;
            }
            if (arg == "server") {
                parsed.mode = LaunchMode::kServer;
            } else if (arg == "client") {
                parsed.mode = LaunchMode::kClient;
            } else if (arg == "watch") {
                parsed.mode = LaunchMode::kWatch;
            } else {
                error = "velmora: unknown mode \"" + arg + "\"";
                return LaunchRequest::kMisuse;
            }
        } else {
            positional.push_back(arg);
        }
    }

    const CModeRule& rule = RuleOf(parsed.mode);
    if (positional.size() > rule.most) {
        error = "velmora: unexpected argument \"" + positional[rule.most] + "\"";
        return LaunchRequest::kMisuse;
    }
    if (positional.size() < rule.least) {
        error = std::string("velmora: ") + rule.name + " needs a HOST and a PORT";
        return LaunchRequest::kMisuse;
    }
    if ((parsed.noReferee && !rule.refereeChoice) || (parsed.watch && !rule.watchChoice)) {
        error = std::string("velmora: ")
                + (parsed.watch && !rule.watchChoice ? "--watch" : "--no-referee")
                + " has no meaning with " + rule.name;
        return LaunchRequest::kMisuse;
    }
    if (parsed.watch && parsed.noReferee) {
        error = "velmora: --watch needs the referee: the spectators watch through it";
        return LaunchRequest::kMisuse;
    }
    // The host comes before the port, in client and watch modes alike.
    const bool hostFirst = parsed.mode != LaunchMode::kServer;
    if (hostFirst && !positional.empty()) {
        parsed.host = positional[0];
        if (parsed.host.empty() || parsed.host.find_first_of(" \t\n\r\v\f") != std::string::npos) {
            error = "velmora: a host name is one word, not \"" + parsed.host + "\"";
            return LaunchRequest::kMisuse;
        }
    }
    const std::size_t portAt = hostFirst ? 1 : 0;
    if (positional.size() > portAt && !ParseLaunchPort(positional[portAt], parsed.port)) {
        error = "velmora: the port must be a number from 1 to 65535, not \"" + positional[portAt]
                + "\"";
        return LaunchRequest::kMisuse;
    }
    if (parsed.mode == LaunchMode::kServer && !parsed.noReferee && parsed.port == 65535) {
        error =
            "velmora: port 65535 leaves no spectator port (the game port + 1): choose a lower one";
        return LaunchRequest::kMisuse;
    }
    options = parsed;
    return LaunchRequest::kRun;
}
