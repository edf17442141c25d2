/*
 * Turns the PGN files of a folder into one flat list of games. ListSavedGames takes the file order
 * from ListRecordFiles and runs ListPgnFile on each file, which parses the text and fills one
 * entry per game from its tags. A file that fails adds a line to problems and the loop goes on to
 * the next.
 */
#include "saved_games/game_list.h"

#include <errno.h>
#include <string.h>

#include <algorithm>

#include "notation/pgn_file.h"
#include "notation/pgn_reader.h"
#include "saved_games/record_files.h"

namespace {

std::string TagOr(const std::vector<CPgnTag>& tags, const char* name, const std::string& fallback)
{
    const CPgnTag* tag = FindPgnTag(tags, name);
    return tag && !tag->value.empty() ? tag->value : fallback;
}

// "2027.01.01" as "2027-01-01", with the time's hours and minutes after it
// when the game has a Time tag ("14:22:05"); "?" for an unknown date.
std::string DateText(const std::vector<CPgnTag>& tags)
{
    std::string date = TagOr(tags, "Date", "?");
    if (date.find_first_not_of("?.") == std::string::npos)
        return "?";
    std::replace(date.begin(), date.end(), '.', '-');
    const std::string time = TagOr(tags, "Time", "");
    // The colon must be at index 2, so "9:05:00" adds nothing and the date stands alone.
    if (time.size() >= 5 && time[2] == ':' && time.find('?') == std::string::npos)
        date += " " + time.substr(0, 5);
    return date;
}

}  // namespace

void ListPgnFile(const std::string& path, std::time_t modified, CSavedGameList& list)
{
    std::string text, error;
    if (!LoadPgnFile(path, text, error)) {
        list.problems.push_back(path + ": " + error);
        return;
    }
    const CPgnListing listing = ListPgnGames(text);
    for (size_t i = 0; i < listing.games.size(); ++i) {
        const CPgnGameSummary& summary = listing.games[i];
        CSavedGame game;
        game.path = path;
        game.number = (int)i + 1;
        game.date = DateText(summary.tags);
        game.white = TagOr(summary.tags, "White", "?");
        game.black = TagOr(summary.tags, "Black", "?");
        // The Result tag counts only when the summary's own result is empty.
        game.result = summary.result.empty() ? TagOr(summary.tags, "Result", "*") : summary.result;
        game.plies = summary.plies;
        game.modified = modified;
        list.games.push_back(game);
    }
    if (listing.error)
        list.problems.push_back(path + ": " + PgnErrorText(*listing.error));
}

CSavedGameList ListSavedGames(const std::string& folder)
{
    CSavedGameList list;
    std::vector<CRecordFile> files;
    if (!ListRecordFiles(folder, files)) {
        if (errno != ENOENT)
            list.problems.push_back(folder + ": " + strerror(errno));
        return list;
    }
    if (files.size() > MOST_LISTED_FILES)
        files.resize(MOST_LISTED_FILES);
    for (const CRecordFile& file : files) {
        CSavedGameList one;
        ListPgnFile(file.path, file.modified.tv_sec, one);
        // A fresh list per file lets the reverse iterators turn round that file's games alone: 1,
        // 2, 3 go in as 3, 2, 1, each keeping its number.
        list.games.insert(list.games.end(), one.games.rbegin(), one.games.rend());
        list.problems.insert(list.problems.end(), one.problems.begin(), one.problems.end());
    }
    return list;
}

std::string MovesText(int plies)
{
    // Rounds up, so an odd half-move counts as a move: 3 plies give 2.
    const int moves = (plies + 1) / 2;
    if (moves == 0)
        return "no moves";
    return std::to_string(moves) + (moves == 1 ? " move" : " moves");
}
