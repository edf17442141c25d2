#ifndef NEW_GAME_NEW_GAME_CHOICES_H
#define NEW_GAME_NEW_GAME_CHOICES_H

#include <optional>
#include <string>
#include <vector>

#include "game/time_control.h"

// The kinds of game the New Game dialog starts.
enum class EOpponent { kComputer, kTwoPlayers, kHost, kJoin, kWatch, kSaved };

// One kind of game: its word (the dialog's page on `velmora new WORD`, and
// in the remembered choices) and how the dialog names it.
struct COpponentRow {
    EOpponent opponent;
    const char* word;   // "computer"
    const char* label;  // "Against the computer"
};

// Every kind, in the dialog's order.
const std::vector<COpponentRow>& OpponentRows();
const COpponentRow& OpponentRow(EOpponent opponent);
// The kind whose word is word, or null.
const COpponentRow* FindOpponent(const std::string& word);

// The kinds' words as a text lists them: "computer, two-players, ... or
// saved".
std::string OpponentWordsText();

// The colours the player may choose against the computer.
const std::vector<std::string>& ColourChoices();  // "white", "black", "random"

// The time controls offered: "untimed", the usual ones ("5+3": minutes for
// the game + seconds added after each move) and "custom", in the dialog's
// order.
const std::vector<std::string>& TimeControlChoices();

// Whether a kind of game is played on a clock of its own choosing: those
// whose referee is started here (against the computer, two players,
// hosting).
bool TakesClock(EOpponent opponent);

// What the dialog asks for, as the user left it.
struct CNewGameChoices {
    EOpponent opponent = EOpponent::kComputer;
    std::string colour = "white";  // one of ColourChoices
    std::string level;             // a level's name (EngineLevels); empty: the default level
    int hostPort = 4000;           // hosting: the game's port
    std::string joinHost;          // joining: the host's address
    int joinPort = 4000;
    std::string watchHost;  // watching: the server's address and its spectator port
    int watchPort = 4001;
    std::string timeControl = "untimed";  // one of TimeControlChoices
    int customMinutes = 20;               // "custom": the minutes for the game
    int customIncrement = 10;             // and the seconds added after each move
};

// The most minutes a custom time control gives each side (a day).
constexpr int MAX_CUSTOM_MINUTES = CTimeControl::MAX_BASE_SECONDS / 60;

// The clock a game of choices is played on, or none (untimed, or a kind of
// game that does not choose it).
std::optional<CTimeControl> ChosenClock(const CNewGameChoices& choices);

// The level chosen when none was: the middle of the table.
std::string DefaultLevel();

// What is wrong with choices for a game of their opponent, said for the
// dialog ("Say the host to join."), or empty when nothing is. A saved game
// is chosen apart (SavedGameWords).
std::string ChoicesProblem(const CNewGameChoices& choices);

// The launcher's arguments (after its own name) that start the game of
// choices, which have no problem; randomIsWhite says which colour "random"
// is this time.
std::vector<std::string> LaunchWords(const CNewGameChoices& choices, bool randomIsWhite);

// The launcher's arguments that take a saved game up again: an unfinished
// game is resumed, a finished one opened for its replay (game number of
// its file, from 1).
std::vector<std::string> SavedGameWords(const std::string& path, bool finished, int number = 1);

#endif
