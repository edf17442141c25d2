#ifndef PROGRAMS_LAUNCHER_GAME_FILES_H
#define PROGRAMS_LAUNCHER_GAME_FILES_H

#include <string>

// Where the launcher finds the game's programs and images: the programs
// lie next to the launcher itself (build/bin in a build tree,
// lib/games/velmora when installed), the images in the data folder, which
// the game programs run in (they load images/ from their working folder).
class CGameFiles {
public:
    // Finds the launcher's own folder. Throws CLaunchError when it cannot.
    CGameFiles();

    // The path of a program next to the launcher; throws CLaunchError,
    // naming the path and the program's purpose, when it is not there.
    std::string Program(const std::string& name, const std::string& purpose) const;
    // True when the program is there.
    bool Has(const std::string& name) const;
    // The folder holding images/: the installed data folder, or in a build
    // tree the launcher's own folder. Throws CLaunchError when neither has
    // the images.
    std::string DataFolder() const;

private:
    std::string folder;
};

#endif
