/*
 * Reads the launcher's command line by two tables: MODES, a row for each way of starting a game,
 * and SHARED, the options that several modes take. LauncherHelp builds its text from the same rows
 * that DescribeLaunchLine registers with the parser. The values land in CLaunchOptions; rules,
 * functions that return a complaint or an empty text, then check how they go together and derive
 * further ones. UsesReferee and SeveralPrograms look up the row of options.mode, so they need a
 * line already read.
 */
#include "programs/launcher/launch_options.h"

#include <algorithm>
#include <cassert>

#include "game/time_control_option.h"
#include "input/port_number.h"
#include "new_game/new_game_choices.h"
#include "programs/launcher/ports.h"

namespace {

// The options several modes share, each a bit of the modes' rows that take
// it.
enum EShared : unsigned {
    kWatchOption = 1u << 0,    // --watch
    kRefereeOption = 1u << 1,  // --no-referee
    kRecordOption = 1u << 2,   // --pgn FILE, --no-record
    kPanelOption = 1u << 3,    // --no-panel
    kFailureOption = 1u << 4,  // --no-failure-window
    kClockOption = 1u << 5,    // --clock BASE+INCREMENT
};

// One option that several modes share: where it is read into, how the
// usage shows it and the help tells it.
struct CSharedRow {
    // Two rows may carry one bit: --pgn and --no-record both have kRecordOption, so a mode takes
    // both or neither.
    EShared bit;
    const char* name;      // "--pgn"
    const char* synopsis;  // in the usage, after the mode's own arguments; empty: shown
                           // with the row before
    const char* about;     // in the help
    // Adds it to the line, read into options.
    void (*describe)(CArguments& line, CLaunchOptions& options);
    // Judges by the value read, not by the words of the line: --pgn counts as given when pgn is
    // not empty.
    bool (*given)(const CLaunchOptions& options);
};

// The order of the rows is their order in the usage and the help, and decides which of several
// misplaced options is named.
const CSharedRow SHARED[] = {
    {kWatchOption, "--watch", "[--watch]", "a third window, watching the game through the referee",
     [](CArguments& line, CLaunchOptions& options) { line.Flag("--watch", options.watch); },
     [](const CLaunchOptions& options) { return options.watch; }},
    {kRefereeOption, "--no-referee", "[--no-referee]",
     "the two players' programs connect to each other directly: no\n"
     "record, no panel",
     [](CArguments& line, CLaunchOptions& options) {
         line.Flag("--no-referee", options.noReferee);
     },
     [](const CLaunchOptions& options) { return options.noReferee; }},
    {kRecordOption, "--pgn", "[--pgn FILE | --no-record]",
     "keep the game's record in FILE (PGN) instead of a new file\n"
     "in the games folder ($XDG_DATA_HOME/velmora/games)",
     [](CArguments& line, CLaunchOptions& options) {
         line.TextOption("--pgn", "a file name", options.pgn);
     },
     [](const CLaunchOptions& options) { return !options.pgn.empty(); }},
    {kRecordOption, "--no-record", "", "keep no record of the game",
     [](CArguments& line, CLaunchOptions& options) { line.Flag("--no-record", options.noRecord); },
     [](const CLaunchOptions& options) { return options.noRecord; }},
    {kPanelOption, "--no-panel", "[--no-panel]",
     "no game panel beside the windows: the terminal alone tells\n"
     "the game",
     [](CArguments& line, CLaunchOptions& options) { line.Flag("--no-panel", options.noPanel); },
     [](const CLaunchOptions& options) { return options.noPanel; }},
    {kClockOption, "--clock", "[--clock BASE+INCREMENT]",
     "the referee keeps a chess clock: BASE minutes each (3, 0.5),\n"
     "INCREMENT seconds added after each move (3+2); a side whose\n"
     "time is up loses; the computer plays on it",
     [](CArguments& line, CLaunchOptions& options) { ClockOption(line, options.clock); },
     [](const CLaunchOptions& options) { return options.clock.has_value(); }},
    {kFailureOption, "--no-failure-window", "",
     "a failure said on standard error alone, never in a message\n"
     "window: for a caller that shows it (the New Game dialog)",
     [](CArguments& line, CLaunchOptions& options) {
         line.Flag("--no-failure-window", options.noFailureWindow);
     },
     [](const CLaunchOptions& options) { return options.noFailureWindow; }},
};

// One way of starting a game: what the line says and what it starts.
struct CModeRow {
    LaunchMode mode;
    const char* word;       // the mode's first word; empty for no mode
    const char* arguments;  // its own arguments in the usage, after the word
    const char* about;      // what it starts, in the help
    // A union of bits: kPanelOption | kFailureOption is 8 | 16 = 24, and 24 & kClockOption (32) is
    // 0, so such a mode refuses --clock.
    unsigned shared;        // the shared options it takes (EShared bits)
    bool referee;           // the game goes through the referee (unless --no-referee)
    int programs;           // how many programs it starts, the referee and the panel apart
    // Adds its own arguments to its part of the line, read into options.
    void (*describe)(CArguments& mode, CLaunchOptions& options);
};

// Refuses a host that is more than one word: the programs read it as one.
void RequireOneWordHost(CArguments& mode, CLaunchOptions& options)
{
    // The rule reads the host through a reference when it is run, so options has to outlive the
    // line. An empty host passes.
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
    DescribeEngineOptions(mode, options.engine);
    // This rule never complains: it derives values from the words read. Without a colour word,
    // colour keeps its default "white" and playerIsWhite becomes true.
    mode.Rule([&options] {
        options.playerIsWhite = options.colour == "white";
        options.engineArgs = PeerOptionWords(options.engine);
        return "";
    });
}

void DescribeServer(CArguments& mode, CLaunchOptions& options)
{
    mode.Port("PORT", options.port, EGiven::kOptional);
    // The spectator port is the game port + 1, the events port + 2.
    mode.Rule([&options] {
        // A port of 0, none given, passes. With a run of three ports, MAX_PORT - 2 is the highest
        // one taken; without the referee only the game port is used and the check is skipped.
        return !options.noReferee && options.port > MAX_PORT - (REFEREE_PORT_RUN - 1)
                   ? "port " + std::to_string(options.port)
                         + " leaves no spectator port and events port (the game port + 1 and "
                           "+ 2): choose a lower one"
                   : "";
    });
}

// The server's record to go on with (velmora resume is this machine's).
void DescribeServerResume(CArguments& mode, CLaunchOptions& options)
{
    DescribeServer(mode, options);
    mode.TextOption("--resume", "a file name", options.resume);
    // --pgn may stand beside --resume: the referee is then given both. Each return is spelled as
    // std::string because all returns of a lambda without a declared type must agree.
    mode.Rule([&options] {
        if (!options.resume.empty() && options.noReferee)
            return std::string("--resume needs the referee: it sends the moves");
        if (!options.resume.empty() && options.noRecord)
            return std::string(
                "--resume goes on with the record of FILE: --no-record has no meaning with it");
        return std::string();
    });
}

// The record, and the engine's options when the game was against it.
void DescribeResume(CArguments& mode, CLaunchOptions& options)
{
    mode.Word("FILE", options.resume, EGiven::kOptional);
    DescribeEngineOptions(mode, options.engine);
    // playerIsWhite is left alone here: CLauncher::Resume sets it from the record, which tells the
    // side the computer played.
    mode.Rule([&options] {
        options.engineArgs = PeerOptionWords(options.engine);
        return "";
    });
}

// The file, and the game of it.
void DescribeOpen(CArguments& mode, CLaunchOptions& options)
{
    mode.Word("FILE", options.open);
    mode.NumberOption("--game", "a game's number", 1, 1000000, options.game);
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
    // The accepted words follow OpponentRows, but the help text of this mode in MODES lists them
    // by hand and has to be kept in step.
    std::vector<std::string> words;
    for (const COpponentRow& row : OpponentRows())
        words.push_back(row.word);
    mode.Choice("KIND", words, options.page, EGiven::kOptional);
}

// MODES keeps the c_str() pointers of these two strings, so they must be defined above it, since a
// file's globals are initialised in order, and must not be changed afterwards.
const std::string COMPUTER_ARGUMENTS = std::string("[white|black] ") + ENGINE_OPTIONS_SYNOPSIS;
const std::string RESUME_ARGUMENTS = std::string("[FILE] ") + ENGINE_OPTIONS_SYNOPSIS;

// The first row has no word and stands for a line without a mode; RowOf also falls back on it.
// DescribeLaunchLine pairs its own list with these rows by index.
const CModeRow MODES[] = {
    {LaunchMode::kTwoWindows, "", "",
     "two windows on this machine, side by side, through the\n"
     "referee, and the game panel",
     kWatchOption | kRefereeOption | kRecordOption | kPanelOption | kClockOption | kFailureOption,
     true, 2, DescribeNothing},
    {LaunchMode::kComputer, "computer", COMPUTER_ARGUMENTS.c_str(),
     "your window (white unless black is given) against the\n"
     "computer, through the referee, and the game panel",
     kRecordOption | kPanelOption | kClockOption | kFailureOption, true, 2, DescribeComputer},
    {LaunchMode::kServer, "server", "[PORT] [--resume FILE]",
     "the white player of a network game, waiting on PORT (default:\n"
     "a free port) behind the referee, and the game panel;\n"
     "spectators connect to PORT + 1, the panels of black and of\n"
     "spectators to PORT + 2; --resume: the game of FILE goes on,\n"
     "and black receives its moves when it joins",
     kRefereeOption | kRecordOption | kPanelOption | kClockOption | kFailureOption, true, 1,
     DescribeServerResume},
    {LaunchMode::kClient, "client", "[HOST [PORT]]",
     "the black player, connecting to the server at HOST on PORT\n"
     "(what is not given is asked on the terminal), and the game\n"
     "panel",
     kPanelOption | kFailureOption, false, 1, DescribeClient},
    {LaunchMode::kWatch, "watch", "HOST PORT",
     "a spectator's window on the game of the server at HOST, whose\n"
     "spectator port is PORT, and the game panel",
     kPanelOption | kFailureOption, false, 1, DescribeWatch},
    {LaunchMode::kResume, "resume", RESUME_ARGUMENTS.c_str(),
     "the unfinished game recorded in FILE (default: the newest one\n"
     "in the games folder) goes on on this machine, as it was\n"
     "played: two windows, or your window against the computer\n"
     "(with the engine's options given), through the referee,\n"
     "which sends the moves to both sides first and goes on with\n"
     "the record",
     kPanelOption | kFailureOption, true, 2, DescribeResume},
    {LaunchMode::kOpen, "open", "FILE [--game N]",
     "game N (default 1) of the PGN file FILE, ours or another\n"
     "program's, in a watch window and the game panel, at its end;\n"
     "in either Left and Right step back and forward, Home and End\n"
     "go to the start and the end",
     kPanelOption | kFailureOption, false, 1, DescribeOpen},
    {LaunchMode::kNewGame, "new", "[KIND]",
     "the New Game dialog, on the page of KIND: computer,\n"
     "two-players, host, join, watch or saved (default: the last one)",
     0, false, 1, DescribeNewGame},
};

const CModeRow& RowOf(LaunchMode mode)
{
    for (const CModeRow& row : MODES)
        if (row.mode == mode)
            return row;
    // A string literal is never null, so its negation is false and the assertion stops a debug
    // build; with NDEBUG the row of the two windows is returned instead.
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
// folded before 80 columns under its first argument, or further left when
// the command's name is so long that a bracketed group would not fit there.
std::string UsageLine(const std::string& start, const std::string& arguments)
{
    const size_t width = 80;
    // The arguments' pieces: each bracketed group or word, kept whole.
    std::vector<std::string> pieces;
    size_t longest = 0;
    for (size_t at = 0; at < arguments.size();) {
        size_t end = at;
        int depth = 0;
        // A blank ends a piece only outside brackets: "[HOST [PORT]]" reaches depth 2 and stays
        // one piece, while "[PORT] [--resume FILE]" gives two, the longer of 15 characters.
        while (end < arguments.size() && (depth > 0 || arguments[end] != ' ')) {
            depth += arguments[end] == '[' ? 1 : arguments[end] == ']' ? -1 : 0;
            ++end;
        }
        pieces.push_back(arguments.substr(at, end - at));
        longest = std::max(longest, pieces.back().size());
        at = end + 1;
    }
    // The 2 is the blank before a piece and the column kept free at the end: with a longest piece
    // of 15 the indent is at most 63, and 63 + 1 + 15 = 79. A piece above 78 wraps the unsigned
    // subtraction round, and min then takes start.size().
    const std::string indent(std::min(start.size(), width - 2 - longest), ' ');
    std::string line = start;
    size_t column = line.size();
    for (const std::string& piece : pieces) {
        // At column 70 a piece of 9 would reach 80 and is folded; one of 8 stays. A line no wider
        // than the indent is not folded, since that would gain no room.
        if (column + 1 + piece.size() >= width && column > indent.size()) {
            line += "\n" + indent;
            column = indent.size();
        }
        line += " " + piece;
        column += 1 + piece.size();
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
        std::string arguments = row.arguments;
        // For the client this makes "[HOST [PORT]] [--no-panel]": its other shared option has an
        // empty synopsis and adds nothing.
        for (const CSharedRow& option : SHARED)
            if ((row.shared & option.bit) && *option.synopsis)
                arguments += (arguments.empty() ? "" : " ") + std::string(option.synopsis);
        text += UsageLine(start, arguments);
    }
    text += "       " + command + " --help | --version\n";
    text += "Starts a game of chess:\n";
    for (const CModeRow& row : MODES) {
        std::string name = *row.word ? row.word : "(no mode)";
        // Two blanks and 14 columns of name make up the 16 that the following lines are indented
        // by, so the three numbers change together.
        name.resize(14, ' ');
        text += "  " + name + Indented(row.about, std::string(16, ' '));
    }
    text += "Options:\n";
    for (const CSharedRow& option : SHARED) {
        std::string name = option.name;
        name.resize(14, ' ');
        text += "  " + name + Indented(option.about, std::string(16, ' '));
    }
    return text;
}

void DescribeLaunchLine(CCommandLine& line, CLaunchOptions& options)
{
    // The shared options are registered on the line itself, not on the modes' parts, so the parser
    // takes them with any mode and the rule below refuses those that do not fit.
    for (const CSharedRow& option : SHARED)
        option.describe(line, options);
    std::vector<const CArguments*> given;
    for (const CModeRow& row : MODES) {
        CArguments& part = *row.word ? line.Mode(row.word) : line;
        row.describe(part, options);
        // One entry for each row, in the order of MODES, since the rule uses one index for both.
        // The row without a word gets null: it is the default mode.
        given.push_back(*row.word ? &part : nullptr);
    }
    // given is captured by copy because the vector is gone once this function returns; the parts
    // it points to and options must still exist when the rule runs.
    line.Rule([&options, given] {
        for (size_t i = 0; i < given.size(); ++i)
            if (given[i] && given[i]->Given())
                options.mode = MODES[i].mode;
        const CModeRow& row = RowOf(options.mode);
        const std::string name = *row.word ? row.word : "two windows";
        // This goes before the checks below, which can then take the options to fit the mode:
        // noReferee is set there only for two windows or the server.
        for (const CSharedRow& option : SHARED)
            if (option.given(options) && !(row.shared & option.bit))
                return option.name + std::string(" has no meaning with ") + name;
        if (options.noReferee) {
            if (options.watch)
                return std::string("--watch needs the referee: the spectators watch through it");
            if (!options.pgn.empty())
                return std::string("--pgn needs the referee: it keeps the record");
            if (options.clock)
                return std::string("--clock needs the referee: it keeps the clock");
        }
        // The two share kRecordOption, so the loop above cannot tell that both were given.
        if (!options.pgn.empty() && options.noRecord)
            return std::string("--pgn and --no-record contradict each other: give one");

        return std::string();
    });
}

bool UsesReferee(const CLaunchOptions& options)
{
    // The client's row says false even though the server it joins may have a referee: what counts
    // is whether this launcher starts one.
    return RowOf(options.mode).referee && !options.noReferee;
}

bool SeveralPrograms(const CLaunchOptions& options)
{
    // The server makes 1 + 1 = 2 with the referee and 1 without it; two windows are 2 either way.
    // The window of --watch needs no count, as it goes only with two windows.
    return RowOf(options.mode).programs + (UsesReferee(options) ? 1 : 0) > 1;
}
