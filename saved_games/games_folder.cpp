#include "saved_games/games_folder.h"

#include <errno.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

const char* const GAMES_UNDER_DATA = "/velmora/games";

bool Absolute(const char* path) { return path && path[0] == '/'; }

// path without the slashes it ends with (the root becomes ""), for a
// name to follow it after a slash.
std::string WithoutTrailingSlashes(std::string path)
{
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

std::string GamesFolder(const char* dataHome, const char* home)
{
    if (Absolute(dataHome))
        return WithoutTrailingSlashes(dataHome) + GAMES_UNDER_DATA;
    if (Absolute(home))
        return WithoutTrailingSlashes(home) + "/.local/share" + GAMES_UNDER_DATA;
    throw CSavedGamesError(
        "cannot find the folder to keep the games in: neither XDG_DATA_HOME nor HOME is an "
        "absolute path");
}

std::string GamesFolder()
{
    const char* home = std::getenv("HOME");
    if (!Absolute(home)) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    return GamesFolder(std::getenv("XDG_DATA_HOME"), home);
}

void MakePrivateFolder(const std::string& folder)
{
    // Each folder from the top down, so that every one this makes gets the
    // mode (mkdir -p gives only the last one its mode).
    std::vector<std::string> steps;
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        steps.push_back(folder.substr(0, slash));
    steps.push_back(folder);
    for (const std::string& step : steps) {
        if (step.empty() || step.back() == '/')
            continue;
        if (mkdir(step.c_str(), 0700) == 0) {
            // The mode exactly, whatever the umask takes away.
            chmod(step.c_str(), 0700);
            continue;
        }
        if (errno == EEXIST) {
            struct stat info;
            if (stat(step.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                continue;
            throw CSavedGamesError("cannot make the folder " + folder
                                   + " to keep the games in: " + step + " is not a folder");
        }
        throw CSavedGamesError("cannot make the folder " + step
                               + " to keep the games in: " + strerror(errno));
    }
}
