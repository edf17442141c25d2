#ifndef SAVED_GAMES_GAMES_FOLDER_H
#define SAVED_GAMES_GAMES_FOLDER_H

#include <string>

#include "failure/failure.h"

// A folder or a file of the kept games that cannot be had: what was tried
// and why it failed.
class CSavedGamesError : public CFailure {
public:
    explicit CSavedGamesError(const std::string& text) : CFailure(text) {}
};

// The folder the games are kept in, from the values of XDG_DATA_HOME and
// HOME (either may be null): XDG_DATA_HOME/velmora/games, or, when it is
// unset, empty or not an absolute path (which the base directory rules
// ignore), HOME/.local/share/velmora/games. Throws CSavedGamesError when
// neither gives an absolute path.
std::string GamesFolder(const char* dataHome, const char* home);

// The same, from this process's environment; without HOME, the home
// folder of the password database.
std::string GamesFolder();

// Makes folder and each of its parents that is missing, with mode 0700
// (the games and the folders above them that this makes are the user's
// alone); a folder there already is left as it is. Throws
// CSavedGamesError naming the folder that could not be made and why.
void MakePrivateFolder(const std::string& folder);

#endif
