#include "saved_games/game_list.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "notation/pgn_file.h"
#include "notation/pgn_reader.h"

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
    if (time.size() >= 5 && time[2] == ':' && time.find('?') == std::string::npos)
        date += " " + time.substr(0, 5);
    return date;
}

struct CFoundFile {
    std::string path;
    std::time_t modified;
};

bool EndsWithPgn(const std::string& name)
{
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".pgn") == 0;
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
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
        if (errno != ENOENT)
            list.problems.push_back(folder + ": " + strerror(errno));
        return list;
    }
    std::vector<CFoundFile> files;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!EndsWithPgn(name))
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        files.push_back({path, info.st_mtime});
    }
    // Newest first; the same second in the name's order, the later name
    // (a later time, a higher copy number) first.
    std::sort(files.begin(), files.end(), [](const CFoundFile& a, const CFoundFile& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path > b.path;
    });
    if (files.size() > MOST_LISTED_FILES)
        files.resize(MOST_LISTED_FILES);
    for (const CFoundFile& file : files) {
        CSavedGameList one;
        ListPgnFile(file.path, file.modified, one);
        list.games.insert(list.games.end(), one.games.rbegin(), one.games.rend());
        list.problems.insert(list.problems.end(), one.problems.begin(), one.problems.end());
    }
    return list;
}

std::string MovesText(int plies)
{
    const int moves = (plies + 1) / 2;
    if (moves == 0)
        return "no moves";
    return std::to_string(moves) + (moves == 1 ? " move" : " moves");
}
