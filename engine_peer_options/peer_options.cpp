/*
 * Reads the engine peer's command line into a CPeerOptions, turns such options back into words,
 * and builds the help text and the player name that go with them. The describing functions nest:
 * the engine's options lie within the peer's, and those within each of the two modes. All of them
 * fill one object held by the caller. Checks that span several options are rules, lambdas holding
 * that object by reference, so it must outlive their use. Once a level is set, the functions that
 * read the options let it stand in for the skill.
 */
#include "engine_peer_options/peer_options.h"

#include "game/time_control_option.h"

#include "engine/engine_path.h"
#include "engine_peer_options/engine_levels.h"

std::string PeerHelp(const std::string& command)
{
    // The defaults and the skill range are plain text here, so a change to CPeerOptions or to the
    // ranges in DescribeEngineOptions must be repeated by hand. The levels come from
    // EngineLevelTable and follow its table by themselves.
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
           "  --level NAME       the engine's strength by name, which sets its skill and\n"
           "                     its thinking time (the levels below)\n"
           "  --movetime MS      thinking time per move in milliseconds (default 500)\n"
           "  --skill N          the engine's skill level, 0 (weakest) to 20 (default)\n"
           "  --pgn FILE         keep the game's record in FILE (PGN), rewritten as\n"
           "                     moves come, at most every 50 ms\n"
           "  --clock BASE+INCREMENT\n"
           "                     play on a chess clock (BASE minutes each, INCREMENT\n"
           "                     seconds added a move) instead of --movetime\n"
           "  --events PORT      take the clock's figures from the referee's events on\n"
           "                     PORT, on the host the game connection reaches\n"
           "  --resume FILE      go on with the unfinished game recorded in FILE: its\n"
           "                     moves are expected from the peer first (a referee\n"
           "                     resuming FILE sends them), then the engine plays on\n"
           "  --help             show this text\n"
           "  --version          show the program's version\n"
           + EngineLevelTable();
}

void DescribeEngineOptions(CArguments& arguments, CPeerOptions& options)
{
    arguments.TextOption("--engine", "a path", options.engine);
    arguments.NumberOption("--movetime", "milliseconds", 1, 3600000, options.movetimeMs);
    arguments.NumberOption("--skill", "a level", 0, 20, options.skill);
    arguments.TextOption("--level", "a level name", options.level);
    // A non-empty result is the error text, an empty one means the options pass. Each return is a
    // std::string because the lambda's return type is deduced and must be the same throughout.
    arguments.Rule([&options] {
        if (options.level.empty())
            return std::string();
        const CEngineLevel* level = FindEngineLevel(options.level);
        if (!level)
            return "--level must be " + EngineLevelNames() + ", not " + Quoted(options.level);
        // A skill or time equal to its default counts as not given. This comparison has to precede
        // the assignments below: "--level beginner" stores skill 0 and 50 ms, so running the rule
        // again on the same options would be refused.
        const CPeerOptions defaults;
        if (options.skill != defaults.skill || options.movetimeMs != defaults.movetimeMs)
            return std::string(
                "--level sets the skill and the thinking time: give it without --skill and "
                "--movetime");
        // Stores the table's spelling, so "beginner" becomes "Beginner" in whatever is later made
        // from the options.
        options.level = level->name;
        options.skill = level->skill;
        options.movetimeMs = level->movetimeMs;
        return std::string();
    });
}

void DescribePeerOptions(CArguments& arguments, CPeerOptions& options)
{
    DescribeEngineOptions(arguments, options);
    arguments.TextOption("--pgn", "a file name", options.pgn);
    ClockOption(arguments, options.clock);
    arguments.PortOption("--events", options.eventsPort);
    arguments.Rule([&options] {
        return options.eventsPort != 0 && !options.clock
                   ? "--events needs --clock: the engine takes the clock's figures from it"
                   : "";
    });
}

void DescribePeerLine(CCommandLine& line, CPeerOptions& options)
{
    CArguments& server = line.Mode("server");
    server.Port("PORT", options.port);
    DescribePeerOptions(server, options);
    // Added for each mode here and not in DescribePeerOptions, so a caller of that function alone
    // does not offer it.
    server.TextOption("--resume", "a file name", options.resume);
    CArguments& client = line.Mode("client");
    client.Word("HOST", options.host);
    client.Port("PORT", options.port);
    DescribePeerOptions(client, options);
    client.TextOption("--resume", "a file name", options.resume);
    // Server and client are references to what Mode returned, so both objects must stay in place
    // until this rule has run. It also sets options.server, which stays false for a client.
    line.Rule([&options, &server, &client] {
        options.server = server.Given();
        return server.Given() || client.Given() ? "" : "say server or client";
    });
}

std::vector<std::string> PeerOptionWords(const CPeerOptions& options)
{
    const CPeerOptions defaults;
    std::vector<std::string> words;
    if (options.engine != defaults.engine)
        words.insert(words.end(), {"--engine", options.engine});
    // The level goes out alone: its rule has already filled in skill and movetimeMs, and giving
    // those too would make the same rule refuse the resulting line.
    if (!options.level.empty()) {
        words.insert(words.end(), {"--level", options.level});
    } else {
        if (options.movetimeMs != defaults.movetimeMs)
            words.insert(words.end(), {"--movetime", std::to_string(options.movetimeMs)});
        if (options.skill != defaults.skill)
            words.insert(words.end(), {"--skill", std::to_string(options.skill)});
    }
    if (options.pgn != defaults.pgn)
        words.insert(words.end(), {"--pgn", options.pgn});
    return words;
}

// Traced with "/usr/games/stockfish" and skill 20: the text after the last slash is "stockfish",
// raised to "Stockfish", giving "Stockfish, level 20". With the level "Beginner" it is "Stockfish
// (Beginner)" instead.
std::string EngineName(const CPeerOptions& options)
{
    std::string name = options.engine.empty() ? DEFAULT_ENGINE_NAME : options.engine;
    const std::string::size_type slash = name.find_last_of('/');
    // A path ending in a slash has nothing after it to use, so it is kept whole and the name does
    // not become empty.
    if (slash != std::string::npos && slash + 1 < name.size())
        name = name.substr(slash + 1);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = (char)(name[0] - 'a' + 'A');
    return options.level.empty() ? name + ", level " + std::to_string(options.skill)
                                 : EnginePlayerName(name, options.level);
}
