/*
 * Finds the other programs and the game's images relative to the launcher's own executable, so the
 * current folder does not matter. The constructor settles the folder that the lookups build on.
 */
#include "programs/launcher/game_files.h"

#include <errno.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "programs/launcher/child_program.h"

#ifndef VELMORA_DATA_FROM_PROGRAMS
#error "VELMORA_DATA_FROM_PROGRAMS: the data folder relative to the programs' folder"
#endif

CGameFiles::CGameFiles()
{
    char path[PATH_MAX];
    // readlink adds no terminating zero; one byte is held back for it.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        throw CLaunchError(std::string("cannot find the launcher's own folder: ")
                           + strerror(errno));
    path[length] = '\0';
    folder = path;
    // Cuts from the last slash: "/opt/game/launcher" becomes "/opt/game".
    folder.erase(folder.rfind('/'));
}

bool CGameFiles::Has(const std::string& name) const
{
    return access((folder + "/" + name).c_str(), X_OK) == 0;
}

std::string CGameFiles::Program(const std::string& name, const std::string& purpose) const
{
    const std::string path = folder + "/" + name;
    if (!Has(name))
        throw CLaunchError("the " + name + " program (" + purpose + ") is missing: no " + path);
    return path;
}

std::string CGameFiles::DataFolder() const
{
    const std::string installed = folder + "/" + VELMORA_DATA_FROM_PROGRAMS;
    // The installed layout is tried first, then the programs' own folder; one readable image
    // vouches for the whole folder.
    for (const std::string& candidate : {installed, folder})
        if (access((candidate + "/images/board1.png").c_str(), R_OK) == 0) {
            char real[PATH_MAX];
            // Resolves links and ".." parts; if that fails, the path is returned as built.
            return realpath(candidate.c_str(), real) ? std::string(real) : candidate;
        }
    throw CLaunchError("cannot find the game's images in " + installed + "/images nor in " + folder
                       + "/images");
}
