#ifndef SAVED_GAMES_RECORD_NAME_H
#define SAVED_GAMES_RECORD_NAME_H

#include <ctime>
#include <string>

// The longest part of a record's file name a player's name becomes, in
// bytes: both names, the date and the copy number stay well inside a file
// name's 255 bytes.
constexpr size_t MOST_NAME_BYTES = 64;

// A player's name as part of a file name, from any bytes (the names come
// from outside: a user, an engine): made well-formed UTF-8 without control
// characters as a record's tag value is (PgnTagValue), then each character
// that a file system or a desktop refuses in a name, or reads as a folder
// ('/', '\\', ':', '*', '?', '"', '<', '>', '|'), becomes '_', the spaces
// at either end go, and a name over MOST_NAME_BYTES is cut at a
// character's start. A name that leaves nothing is fallback.
std::string FileNamePart(const std::string& name, const std::string& fallback);

// The file name of a game's record: "2027-01-01 14.22 White - Black.pgn",
// the local date and time the game began at, then the players' names
// (FileNamePart, "White" and "Black" when nothing is left of them); copy 2
// and on is added before ".pgn" as " (2)" to tell games apart that would
// have the same name.
std::string RecordFileName(const std::tm& local, const std::string& white, const std::string& black,
                           int copy = 1);

// Makes a new, empty record file in folder for a game that begins at when,
// named RecordFileName, with the first copy number that no file in folder
// has yet (made exclusively: two launches at once get two files), mode
// 0600. Returns its path. Throws CSavedGamesError when no file can be
// made.
std::string NewRecordFile(const std::string& folder, std::time_t when, const std::string& white,
                          const std::string& black);

#endif
