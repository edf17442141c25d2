#include "programs/launcher/launch_options.h"

#include <cassert>

#include "new_game/new_game_choices.h"

namespace {

// One way of starting a game: what the line says and what it starts.
struct CModeRow {
    LaunchMode mode;
    const char* word;      // the mode's first word; empty for no mode
    const char* synopsis;  // its arguments in the usage, after the word
    const char* about;     // what it starts, in the help
    bool refereeChoice;    // --no-referee has a meaning with it
    bool watchChoice;      // --watch has a meaning with it
    int programs;          // how many programs it starts, the referee apart
    // Adds its arguments to its part of the line, read into options.
    void (*describe)(CArguments& mode, CLaunchOptions& options);
};

// Refuses a host that is more than one word: the programs read it as one.
void RequireOneWordHost(CArguments& mode, CLaunchOptions& options)
{
    mode.Rule([&options] {
        return options.host.find_first_of(" \t\n\r\v\f") == std::string::npos
                   ? ""
                   : "a host name is one word, not " + Quoted(options.host);
    });
}

void DescribeNothing(CArguments&, CLaunchOptions&) {}

void DescribeComputer(CArguments& mode, CLaunchOptions& options)
{
    mode.Choice("COLOUR", {"white", "black"}, options.colour, EGiven::kOptional);
    DescribePeerOptions(mode, options.engine);
    mode.Rule([&options] {
        options.playerIsWhite = options.colour == "white";
        options.engineArgs = PeerOptionWords(options.engine);
        return "";
    });
}

void DescribeServer(CArguments& mode, CLaunchOptions& options)
{
    mode.Port("PORT", options.port, EGiven::kOptional);
    // The spectator port is the game port + 1.
    mode.Rule([&options] {
        return !options.noReferee && options.port == MAX_PORT
                   ? "port " + std::to_string(MAX_PORT)
                         + " leaves no spectator port (the game port + 1): choose a lower one"
                   : "";
    });
}

void DescribeClient(CArguments& mode, CLaunchOptions& options)
{
    mode.Word("HOST", options.host, EGiven::kOptional);
    mode.Port("PORT", options.port, EGiven::kOptional);
    RequireOneWordHost(mode, options);
}

void DescribeWatch(CArguments& mode, CLaunchOptions& options)
{
    mode.Word("HOST", options.host);
    mode.Port("PORT", options.port);
    RequireOneWordHost(mode, options);
}

void DescribeNewGame(CArguments& mode, CLaunchOptions& options)
{
    std::vector<std::string> words;
    for (const COpponentRow& row : OpponentRows())
        words.push_back(row.word);
    mode.Choice("KIND", words, options.page, EGiven::kOptional);
}

const std::string COMPUTER_SYNOPSIS = std::string("[white|black] ") + PEER_OPTIONS_SYNOPSIS;

const CModeRow MODES[] = {
    {LaunchMode::kTwoWindows, "", "[--watch] [--no-referee]",
     "two windows on this machine, side by side, through the referee;\n"
     "--watch opens a third, watching window",
     true, true, 2, DescribeNothing},
    {LaunchMode::kComputer, "computer", COMPUTER_SYNOPSIS.c_str(),
     "your window (white unless black is given) against the computer", false, false, 2,
     DescribeComputer},
    {LaunchMode::kServer, "server", "[PORT] [--no-referee]",
     "the white player of a network game, waiting on PORT (default: a\n"
     "free port) behind the referee; spectators connect to PORT + 1",
     true, false, 1, DescribeServer},
    {LaunchMode::kClient, "client", "[HOST [PORT]]",
     "the black player, connecting to the server at HOST on PORT\n"
     "(what is not given is asked on the terminal)",
     false, false, 1, DescribeClient},
    {LaunchMode::kWatch, "watch", "HOST PORT",
     "a spectator's window on the game of the server at HOST, whose\n"
     "spectator port is PORT",
     false, false, 1, DescribeWatch},
    {LaunchMode::kNewGame, "new", "[KIND]",
     "the New Game dialog, on the page of KIND: computer,\n"
     "two-players, host, join, watch or saved (default: the last one)",
     false, false, 1, DescribeNewGame},
};

const CModeRow& RowOf(LaunchMode mode)
{
    for (const CModeRow& row : MODES)
        if (row.mode == mode)
            return row;
    assert(!"every launch mode has a row in MODES");
    return MODES[0];
}

// text with each line after the first indented by indent, and a line end.
std::string Indented(const std::string& text, const std::string& indent)
{
    std::string out;
    for (const char c : text)
        out += c == '\n' ? "\n" + indent : std::string(1, c);
    return out + "\n";
}

// A usage line, "velmora computer [white|black] [--engine PATH] ...",
// folded before 80 columns under its first argument.
std::string UsageLine(const std::string& start, const std::string& arguments)
{
    const size_t width = 80;
    std::string line = start, indent(start.size(), ' ');
    size_t column = line.size();
    size_t at = 0;
    while (at < arguments.size()) {
        // The next bracketed group or word, kept whole.
        size_t end = at;
        int depth = 0;
        while (end < arguments.size() && (depth > 0 || arguments[end] != ' ')) {
            depth += arguments[end] == '[' ? 1 : arguments[end] == ']' ? -1 : 0;
            ++end;
        }
        const std::string piece = arguments.substr(at, end - at);
        if (column + 1 + piece.size() >= width && column > start.size()) {
            line += "\n" + indent;
            column = indent.size();
        }
        line += " " + piece;
        column += 1 + piece.size();
        at = end + 1;
    }
    return line + "\n";
}

}  // namespace

std::string LauncherHelp(const std::string& command)
{
    std::string text;
    for (const CModeRow& row : MODES) {
        const std::string start = (text.empty() ? "usage: " : "       ") + command
                                  + (*row.word ? std::string(" ") + row.word : "");
        text += UsageLine(start, row.synopsis);
    }
    text += "       " + command + " --help | --version\n";
    text += "Starts a game of chess:\n";
    for (const CModeRow& row : MODES) {
        std::string name = *row.word ? row.word : "(no mode)";
        name.resize(14, ' ');
        text += "  " + name + Indented(row.about, std::string(16, ' '));
    }
    text += "  --no-referee  the two players' programs connect to each other directly\n";
    return text;
}

void DescribeLaunchLine(CCommandLine& line, CLaunchOptions& options)
{
    line.Flag("--watch", options.watch);
    line.Flag("--no-referee", options.noReferee);
    std::vector<const CArguments*> given;
    for (const CModeRow& row : MODES) {
        CArguments& part = *row.word ? line.Mode(row.word) : line;
        row.describe(part, options);
        given.push_back(*row.word ? &part : nullptr);
    }
    line.Rule([&options, given] {
        for (size_t i = 0; i < given.size(); ++i)
            if (given[i] && given[i]->Given())
                options.mode = MODES[i].mode;
        const CModeRow& row = RowOf(options.mode);
        const std::string name = *row.word ? row.word : "two windows";
        if (options.watch && !row.watchChoice)
            return "--watch has no meaning with " + name;
        if (options.noReferee && !row.refereeChoice)
            return "--no-referee has no meaning with " + name;
        if (options.watch && options.noReferee)
            return std::string("--watch needs the referee: the spectators watch through it");
        return std::string();
    });
}

bool SeveralPrograms(const CLaunchOptions& options)
{
    const CModeRow& row = RowOf(options.mode);
    return row.programs + (row.refereeChoice && !options.noReferee ? 1 : 0) > 1;
}
