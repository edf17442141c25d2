#ifndef TESTS_GAME_FILE_CHECKS_H
#define TESTS_GAME_FILE_CHECKS_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// What the record tests look at in the files they make, and plant beside
// them.

std::string ReadText(const std::string& path);
// The names in folder, sorted, without "." and "..".
std::vector<std::string> FilesIn(const std::string& folder);
// The file type bits of what stands at path, not following a link (S_IFIFO,
// S_IFLNK...), or 0 when nothing does.
mode_t TypeOf(const std::string& path);
// The text of the link at path, or "".
std::string LinkText(const std::string& path);
// A socket file bound at path (the socket itself closed); false on failure.
bool MakeSocketFile(const std::string& path);

// A character device for a test to give as a record's name, in folder: as
// root, a node of its own like /dev/null (a writer that replaced what it
// was given would replace the machine's /dev/null otherwise); for others,
// /dev/null itself, whose folder they cannot write to.
std::string CharacterDevice(const std::string& folder);

// Runs work in a child process and gives its exit status, or -1 when it has
// not ended within seconds (it is then killed), -2 when it died: a write
// that waits for ever on what was planted beside the record must fail the
// test, not hang it.
int StatusWithin(const std::function<int()>& work, int seconds = 10);

#endif
