/*
 * Keeps the tables behind the New Game choices, checks a filled-in set of choices and turns it
 * into the launcher's arguments. ChoicesProblem has to come back empty before LaunchWords is
 * called: the steps behind LaunchWords rely on a known level and on custom clock numbers within
 * range. Saved games take a separate path through SavedGameWords. Nothing here starts a game or
 * draws a random colour; the caller does both.
 */
#include "new_game/new_game_choices.h"

#include <cassert>

#include "engine_peer_options/engine_levels.h"
#include "game/time_control_option.h"
#include "input/port_number.h"

const std::vector<COpponentRow>& OpponentRows()
{
    // Built on the first call and kept until the program ends, so the references and pointers to
    // rows that the functions below hand out stay valid.
    static const std::vector<COpponentRow> rows = {
        {EOpponent::kComputer, "computer", "Against the computer"},
        {EOpponent::kTwoPlayers, "two-players", "Two players on this computer"},
        {EOpponent::kHost, "host", "Host a network game"},
        {EOpponent::kJoin, "join", "Join a network game"},
        {EOpponent::kWatch, "watch", "Watch a game"},
        {EOpponent::kSaved, "saved", "Open a saved game"},
    };
    return rows;
}

const COpponentRow& OpponentRow(EOpponent opponent)
{
    for (const COpponentRow& row : OpponentRows())
        if (row.opponent == opponent)
            return row;
    // A string literal is never null, so its negation is false and the assertion fails with this
    // text. With assertions disabled, the first row is returned.
    assert(!"every opponent has a row");
    return OpponentRows()[0];
}

const COpponentRow* FindOpponent(const std::string& word)
{
    for (const COpponentRow& row : OpponentRows())
        if (word == row.word)
            return &row;
    return nullptr;
}

std::string OpponentWordsText()
{
    const std::vector<COpponentRow>& rows = OpponentRows();
    std::string text;
    // The separator goes before each word: none before the first, " or " before the last, a comma
    // before the others. With six rows, i = 5 meets i + 1 == 6 and gives "watch or saved".
    for (size_t i = 0; i < rows.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == rows.size() ? " or " : ", ") + rows[i].word;
    return text;
}

const std::vector<std::string>& ColourChoices()
{
    static const std::vector<std::string> colours = {"white", "black", "random"};
    return colours;
}

const std::vector<std::string>& TimeControlChoices()
{
    static const std::vector<std::string> controls = {"untimed", "1+0",   "3+2",  "5+3",
                                                      "10+5",    "15+10", "30+0", "custom"};
    return controls;
}

bool TakesClock(EOpponent opponent)
{
    return opponent == EOpponent::kComputer || opponent == EOpponent::kTwoPlayers
           || opponent == EOpponent::kHost;
}

namespace {

bool CustomInRange(const CNewGameChoices& choices)
{
    // At least one minute is required, while an increment of 0 is allowed.
    return choices.customMinutes >= 1 && choices.customMinutes <= MAX_CUSTOM_MINUTES
           && choices.customIncrement >= 0
           && choices.customIncrement <= CTimeControl::MAX_INCREMENT_SECONDS;
}

}  // namespace

std::optional<CTimeControl> ChosenClock(const CNewGameChoices& choices)
{
    // The kind is tested first, so a time control left over from another kind of game has no
    // effect on joining, watching or opening a saved game.
    if (!TakesClock(choices.opponent) || choices.timeControl == "untimed")
        return std::nullopt;
    // The range is checked before the minutes are multiplied, which keeps the product within
    // MAX_BASE_SECONDS. 20 minutes and 10 seconds become CTimeControl(1200, 10). Out of range
    // gives no clock, the same result as untimed; only ChoicesProblem tells the two apart.
    if (choices.timeControl == "custom")
        return CustomInRange(choices) ? std::optional<CTimeControl>(
                   CTimeControl(choices.customMinutes * 60, choices.customIncrement))
                                      : std::nullopt;
    // The remaining choices are passed on as they are written, so an entry added to
    // TimeControlChoices must be a text that Parse accepts.
    return CTimeControl::Parse(choices.timeControl);
}

std::string DefaultLevel()
{
    const std::vector<CEngineLevel>& levels = EngineLevels();
    // Of five levels this takes index 2; of four, also index 2, the later of the middle two. The
    // table must not be empty.
    return levels[levels.size() / 2].name;
}

namespace {

// A host as the launcher takes it: one word.
std::string HostProblem(const std::string& host, const std::string& what)
{
    if (host.empty())
        return "Say the address of the " + what + ".";
    if (host.find_first_of(" \t\n\r\v\f") != std::string::npos)
        return "The address of the " + what + " is one word, without spaces.";
    return "";
}

std::string PortProblem(int port, int highest)
{
    return port >= 1 && port <= highest
               ? ""
               : "The port is a number from 1 to " + std::to_string(highest) + ".";
}

}  // namespace

std::string ChoicesProblem(const CNewGameChoices& choices)
{
    // Asked only of kinds that take a clock, so custom numbers out of range do not block joining
    // or watching.
    if (TakesClock(choices.opponent) && choices.timeControl == "custom" && !CustomInRange(choices))
        return "A custom time control is 1 to " + std::to_string(MAX_CUSTOM_MINUTES)
               + " minutes, and 0 to " + std::to_string(CTimeControl::MAX_INCREMENT_SECONDS)
               + " seconds added after each move.";
    switch (choices.opponent) {
    case EOpponent::kComputer:
        return FindEngineLevel(choices.level) ? "" : "Choose the computer's level.";
    case EOpponent::kTwoPlayers:
    case EOpponent::kSaved:
        return "";
    case EOpponent::kHost:
        // The spectators' port and the events' follow the game's.
        return PortProblem(choices.hostPort, MAX_PORT - 2);
    case EOpponent::kJoin: {
        // One problem is reported at a time: the port is looked at only once the host passes.
        const std::string host = HostProblem(choices.joinHost, "game to join");
        return host.empty() ? PortProblem(choices.joinPort, MAX_PORT) : host;
    }
    case EOpponent::kWatch: {
        const std::string host = HostProblem(choices.watchHost, "game to watch");
        return host.empty() ? PortProblem(choices.watchPort, MAX_PORT) : host;
    }
    }
    // Every kind returns above; this is reached only by a value outside the enumeration.
    return "";
}

namespace {

std::vector<std::string> KindWords(const CNewGameChoices& choices, bool randomIsWhite)
{
    switch (choices.opponent) {
    case EOpponent::kComputer: {
        // The caller settles the random colour, so the same arguments give the same words each
        // time.
        const std::string colour =
            choices.colour == "random" ? (randomIsWhite ? "white" : "black") : choices.colour;
        // The dereference relies on ChoicesProblem having found this level. The name passed on is
        // the table's, not the text in choices.
        return {"computer", colour, "--level", FindEngineLevel(choices.level)->name};
    }
    case EOpponent::kTwoPlayers:
        return {};
    case EOpponent::kHost:
        return {"server", std::to_string(choices.hostPort)};
    case EOpponent::kJoin:
        return {"client", choices.joinHost, std::to_string(choices.joinPort)};
    case EOpponent::kWatch:
        return {"watch", choices.watchHost, std::to_string(choices.watchPort)};
    // ChoicesProblem finds nothing wrong with a saved game, so an empty answer from it does not
    // mean LaunchWords may be called for this kind.
    case EOpponent::kSaved:
        break;
    }
    assert(!"a saved game starts with SavedGameWords");
    return {};
}

}  // namespace

std::vector<std::string> LaunchWords(const CNewGameChoices& choices, bool randomIsWhite)
{
    assert(ChoicesProblem(choices).empty());
    std::vector<std::string> words = KindWords(choices, randomIsWhite);
    // The clock goes after the words of the kind. Hosting on port 4000 with "5+3" gives server,
    // 4000, CLOCK_OPTION and the clock's text; an untimed game gets neither of the last two.
    if (const std::optional<CTimeControl> clock = ChosenClock(choices))
        words.insert(words.end(), {CLOCK_OPTION, clock->Text()});
    return words;
}

std::vector<std::string> SavedGameWords(const std::string& path, bool finished, int number)
{
    // An unfinished game is named by its path alone, and number is ignored.
    if (!finished)
        return {"resume", path};
    // The first game needs no option: number 3 gives open PATH --game 3, number 1 just open PATH.
    if (number > 1)
        return {"open", path, "--game", std::to_string(number)};
    return {"open", path};
}
