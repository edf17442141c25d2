/*
 * Turns a request into an ordered list of candidate paths and returns the first that passes
 * IsExecutableFile. The candidates passed over are collected on the way, so that a failed search
 * can name them in its CEngineError.
 */
#include "engine/engine_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "engine/engine_error.h"

const char* const DEFAULT_ENGINE_NAME = "stockfish";
const char* const DEFAULT_ENGINE_PATH = "/usr/games/stockfish";

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a program passes. S_ISREG is needed because a
    // folder can have execute permission too.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
           && access(path.c_str(), X_OK) == 0;
}

// The absolute folders of a PATH value, in order.
std::vector<std::string> SearchFolders(const char* searchPath)
{
    std::vector<std::string> folders;
    const std::string all = searchPath ? searchPath : "";
    size_t start = 0;
    // With "/a:/b" (5 characters) start goes 0, 3, 6, and 6 ends the loop.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string folder = all.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

}  // namespace

std::string FindEngine(const std::string& requested, const char* searchPath,
                       const std::string& fallback)
{
    std::vector<std::string> candidates;
    const std::string name = requested.empty() ? DEFAULT_ENGINE_NAME : requested;
    if (name.find('/') != std::string::npos) {
        candidates.push_back(name);
    } else {
        // folder.back() needs a folder that is not empty, which SearchFolders ensures.
        for (const std::string& folder : SearchFolders(searchPath))
            candidates.push_back(folder + (folder.back() == '/' ? "" : "/") + name);
    }
    if (requested.empty())
        candidates.push_back(fallback);

    std::string tried;
    for (const std::string& candidate : candidates) {
        if (IsExecutableFile(candidate))
            return candidate;
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    // Reached with a bare requested name when SearchFolders found no folder to put before it.
    if (tried.empty())
        tried = "nothing (PATH names no absolute folder)";
    throw CEngineError(EngineFailure::kNotFound, "No chess engine found: tried " + tried
                       + ". Debian's stockfish package provides one (apt-get install stockfish);"
                         " another UCI engine can be given with --engine PATH.");
}
