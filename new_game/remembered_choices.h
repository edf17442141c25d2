#ifndef NEW_GAME_REMEMBERED_CHOICES_H
#define NEW_GAME_REMEMBERED_CHOICES_H

#include <string>

#include "new_game/new_game_choices.h"

// The New Game dialog's choices kept from one game to the next, in a GLib
// key file of the user's configuration folder
// ($XDG_CONFIG_HOME/velmora/new-game.ini), group [New game].

// The file's path, from the configuration folder GLib finds.
std::string RememberedChoicesPath();

// The choices in the file at path: each value that is missing, or not one
// the dialog offers, is the default's; a file that cannot be read, is not a
// key file or is larger than MAX_CHOICES_BYTES gives the defaults.
CNewGameChoices LoadChoices(const std::string& path);

// Writes choices to the file at path (whole, through a temporary file),
// making its folder (mode 0700) when missing. Returns what went wrong, or
// an empty text.
std::string SaveChoices(const CNewGameChoices& choices, const std::string& path);

// The largest file of choices read.
constexpr size_t MAX_CHOICES_BYTES = 64 * 1024;

#endif
