#ifndef SAVED_GAMES_GAME_LIST_H
#define SAVED_GAMES_GAME_LIST_H

#include <ctime>
#include <string>
#include <vector>

// One game of a PGN file, as a list of saved games shows it.
struct CSavedGame {
    std::string path;  // the file
    int number = 1;    // the game's number in the file, from 1
    std::string date;  // "2027-01-01", "2027-01-01 14:22" with a Time tag; "?" unknown
    std::string white = "?", black = "?";
    std::string result;        // "1-0", "0-1", "1/2-1/2" or "*"
    int plies = 0;             // the moves of its main line, each side's counted
    std::time_t modified = 0;  // when its file was last written

    // The game has a result: it is over, and is opened for a replay; an
    // unfinished one ("*", or none) is resumed.
    bool Finished() const { return !result.empty() && result != "*"; }
};

// The games listed, newest first, and the files that could not be read.
struct CSavedGameList {
    std::vector<CSavedGame> games;
    std::vector<std::string> problems;  // one line each: "FILE: what is wrong"
};

// The most files of a folder that a listing reads: its newest ones.
constexpr size_t MOST_LISTED_FILES = 500;

// Lists the games of one PGN file, in the file's order (ListPgnGames): those
// before an error, which is added to problems. A file that cannot be read
// (LoadPgnFile: missing, over its bound) adds its reason alone.
void ListPgnFile(const std::string& path, std::time_t modified, CSavedGameList& list);

// Lists the games of the ".pgn" files in folder (not in its subfolders),
// newest first: the file last written first, and in one file its last game
// first. At most MOST_LISTED_FILES files, the newest. A folder that does not
// exist lists nothing and no problem (no game was kept yet).
CSavedGameList ListSavedGames(const std::string& folder);

// How many moves a game of plies half-moves has, as a list says it: "no
// moves", "1 move", "12 moves" (a move is white's and black's).
std::string MovesText(int plies);

#endif
