#include "new_game/new_game_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_peer_options/engine_levels.h"

namespace {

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
    EXPECT_EQ((Words{"resume", "/g/a.pgn"}), SavedGameWords("/g/a.pgn", false));
    EXPECT_EQ((Words{"open", "/g/a.pgn"}), SavedGameWords("/g/a.pgn", true));
}

TEST(NewGameChoices, WhatCannotStartIsSaid)
{
    CNewGameChoices noLevel = Choices(EOpponent::kComputer);
    noLevel.level = "Grandmaster";
    CNewGameChoices noHost = Choices(EOpponent::kJoin);
    noHost.joinHost = "";
    CNewGameChoices twoWords = Choices(EOpponent::kWatch);
    twoWords.watchHost = "chess lan";
    CNewGameChoices highHost = Choices(EOpponent::kHost);
    highHost.hostPort = 65534;  // no room for the spectators' and the events' ports
    CNewGameChoices noPort = Choices(EOpponent::kJoin);
    noPort.joinPort = 0;
    const struct {
        CNewGameChoices choices;
        const char* problem;
    } cases[] = {
        {noLevel, "Choose the computer's level."},
        {noHost, "Say the address of the game to join."},
        {twoWords, "The address of the game to watch is one word, without spaces."},
        {highHost, "The port is a number from 1 to 65533."},
        {noPort, "The port is a number from 1 to 65535."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.problem, ChoicesProblem(c.choices));
}

TEST(NewGameChoices, KindsAreFoundByTheirWords)
{
    for (const COpponentRow& row : OpponentRows()) {
        ASSERT_NE(nullptr, FindOpponent(row.word)) << row.word;
        EXPECT_EQ(row.opponent, FindOpponent(row.word)->opponent);
        EXPECT_EQ(&row, &OpponentRow(row.opponent));
    }
    EXPECT_EQ(nullptr, FindOpponent("Computer"));
    EXPECT_NE(nullptr, FindEngineLevel(DefaultLevel()));
}

}  // namespace
