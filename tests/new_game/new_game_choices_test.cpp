/*
 * Checks how the choices for a new game turn into launcher words, and which sentence is given when
 * they cannot start a game. The tests of choices begin with Choices, which is startable for each
 * kind of opponent, and change just the fields in question. Where words are expected,
 * ChoicesProblem must first be empty; the words are compared only after that. Saved games and the
 * table of opponents are checked on their own, without such a set.
 */
#include "new_game/new_game_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_peer_options/engine_levels.h"

namespace {

// Fills the level and both hosts whatever the opponent, so the same set is startable for each
// kind. Colour, ports and time control keep their defaults, which show in the expected words:
// white, 4000 to join, 4001 to watch, and no --clock.
CNewGameChoices Choices(EOpponent opponent)
{
    CNewGameChoices choices;
    choices.opponent = opponent;
    choices.level = "Beginner";
    choices.joinHost = "192.168.1.20";
    choices.watchHost = "chess.lan";
    return choices;
}

using Words = std::vector<std::string>;

TEST(NewGameChoices, EachKindStartsItsLauncherLine)
{
    CNewGameChoices black = Choices(EOpponent::kComputer);
    black.colour = "black";
    black.level = "strongest";  // a level in any case is given as the table spells it
    CNewGameChoices random = Choices(EOpponent::kComputer);
    random.colour = "random";
    CNewGameChoices host = Choices(EOpponent::kHost);
    host.hostPort = 5000;
    const struct {
        CNewGameChoices choices;
        // The outcome of the draw is passed in, so both results of "random" can be tested without
        // chance. A fixed colour ignores it: the black case passes true and still expects black.
        bool randomIsWhite;
        Words words;
    } cases[] = {
        {Choices(EOpponent::kComputer), false, {"computer", "white", "--level", "Beginner"}},
        {black, true, {"computer", "black", "--level", "Strongest"}},
        {random, true, {"computer", "white", "--level", "Beginner"}},
        {random, false, {"computer", "black", "--level", "Beginner"}},
        {Choices(EOpponent::kTwoPlayers), true, {}},
        {host, true, {"server", "5000"}},
        {Choices(EOpponent::kJoin), true, {"client", "192.168.1.20", "4000"}},
        {Choices(EOpponent::kWatch), true, {"watch", "chess.lan", "4001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OpponentRow(c.choices.opponent).word);
        ASSERT_EQ("", ChoicesProblem(c.choices));
        EXPECT_EQ(c.words, LaunchWords(c.choices, c.randomIsWhite));
    }
    // The flag chooses between resume and open, and a game number adds --game; without one, no
    // such words appear.
    EXPECT_EQ((Words{"resume", "/g/a.pgn"}), SavedGameWords("/g/a.pgn", false));
    EXPECT_EQ((Words{"open", "/g/a.pgn"}), SavedGameWords("/g/a.pgn", true));
    EXPECT_EQ((Words{"open", "/g/a.pgn", "--game", "3"}), SavedGameWords("/g/a.pgn", true, 3));
}

// A time control goes to the games whose referee starts here, as the
// launcher's --clock; a game joined, watched or untimed has none.
TEST(NewGameChoices, TheClockGoesWithTheGamesThatChooseIt)
{
    const struct {
        EOpponent opponent;
        const char* control;
        // Used only with "custom". The preset rows leave them at 0 and must still be startable,
        // though 0 minutes is refused for a custom control.
        int minutes, increment;
        Words clock;  // the words after the kind's own
    } cases[] = {
        {EOpponent::kTwoPlayers, "5+3", 0, 0, {"--clock", "5+3"}},
        {EOpponent::kComputer, "1+0", 0, 0, {"--clock", "1+0"}},
        {EOpponent::kHost, "custom", 90, 30, {"--clock", "90+30"}},
        {EOpponent::kTwoPlayers, "custom", MAX_CUSTOM_MINUTES, 3600, {"--clock", "1440+3600"}},
        {EOpponent::kHost, "untimed", 0, 0, {}},
        {EOpponent::kJoin, "5+3", 0, 0, {}},
        {EOpponent::kWatch, "custom", 90, 30, {}},
    };
    for (const auto& c : cases) {
        CNewGameChoices choices = Choices(c.opponent);
        choices.timeControl = c.control;
        choices.customMinutes = c.minutes;
        choices.customIncrement = c.increment;
        SCOPED_TRACE(std::string(OpponentRow(c.opponent).word) + " " + c.control);
        ASSERT_EQ("", ChoicesProblem(choices));
        // The words expected are those of the same choices untimed, with the clock's words at the
        // end. Two players at 5+3 give nothing and then --clock 5+3; a joined game gives its
        // client words alone, so its control must have been ignored.
        CNewGameChoices untimed = choices;
        untimed.timeControl = "untimed";
        Words expected = LaunchWords(untimed, true);
        expected.insert(expected.end(), c.clock.begin(), c.clock.end());
        EXPECT_EQ(expected, LaunchWords(choices, true));
    }
    // Every control offered but the two ends is one the clock reads.
    const std::vector<std::string>& offered = TimeControlChoices();
    EXPECT_EQ("untimed", offered.front());
    EXPECT_EQ("custom", offered.back());
    for (size_t i = 1; i + 1 < offered.size(); ++i)
        EXPECT_TRUE(CTimeControl::Parse(offered[i])) << offered[i];
}

TEST(NewGameChoices, WhatCannotStartIsSaid)
{
    CNewGameChoices noLevel = Choices(EOpponent::kComputer);
    noLevel.level = "Grandmaster";
    CNewGameChoices noHost = Choices(EOpponent::kJoin);
    noHost.joinHost = "";
    CNewGameChoices twoWords = Choices(EOpponent::kWatch);
    twoWords.watchHost = "chess lan";
    // Hosting needs the chosen port and the two after it: 65533 reaches 65535, the last port there
    // is, while 65534 would need 65536. Joining needs one port, so its own limit is 65535.
    CNewGameChoices highHost = Choices(EOpponent::kHost);
    highHost.hostPort = 65534;  // no room for the spectators' and the events' ports
    CNewGameChoices noPort = Choices(EOpponent::kJoin);
    noPort.joinPort = 0;
    CNewGameChoices longGame = Choices(EOpponent::kTwoPlayers);
    longGame.timeControl = "custom";
    // One past the limit; the limit itself is accepted in the clock test above.
    longGame.customMinutes = MAX_CUSTOM_MINUTES + 1;
    CNewGameChoices noMinutes = Choices(EOpponent::kComputer);
    noMinutes.timeControl = "custom";
    noMinutes.customMinutes = 0;
    const char* const customProblem =
        "A custom time control is 1 to 1440 minutes, and 0 to 3600 seconds added after each move.";
    const struct {
        CNewGameChoices choices;
        const char* problem;
    } cases[] = {
        {noLevel, "Choose the computer's level."},
        {noHost, "Say the address of the game to join."},
        {twoWords, "The address of the game to watch is one word, without spaces."},
        {highHost, "The port is a number from 1 to 65533."},
        {noPort, "The port is a number from 1 to 65535."},
        {longGame, customProblem},
        {noMinutes, customProblem},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.problem, ChoicesProblem(c.choices));
}

TEST(NewGameChoices, KindsAreFoundByTheirWords)
{
    // Goes from word to row to opponent and back. The addresses are compared, not the contents, so
    // OpponentRow must return the table's own row, and two rows for one opponent would fail here.
    for (const COpponentRow& row : OpponentRows()) {
        ASSERT_NE(nullptr, FindOpponent(row.word)) << row.word;
        EXPECT_EQ(row.opponent, FindOpponent(row.word)->opponent);
        EXPECT_EQ(&row, &OpponentRow(row.opponent));
    }
    // Words of opponents match by exact case, unlike the names of levels, where "strongest" finds
    // "Strongest".
    EXPECT_EQ(nullptr, FindOpponent("Computer"));
    EXPECT_NE(nullptr, FindEngineLevel(DefaultLevel()));
}

}  // namespace
