/*
 * Builds record file names from a start time and two player names, and claims one on disk.
 * NewRecordFile asks RecordFileName for copy 1, 2 and so on until a file can be created, and each
 * name passes both players through FileNamePart.
 */
#include "saved_games/record_name.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "notation/tag_value.h"
#include "saved_games/games_folder.h"

namespace {

// How many copy numbers are tried before the folder is given up.
const int MOST_COPIES = 1000;

bool RefusedInName(char c)
{
    return c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<'
           || c == '>' || c == '|';
}

// UTF-8 continuation bytes have the form 10xxxxxx: of "é" (C3 A9), only A9 matches.
bool ContinuesCharacter(char c) { return ((unsigned char)c & 0xC0) == 0x80; }

}  // namespace

std::string FileNamePart(const std::string& name, const std::string& fallback)
{
    std::string part = PgnTagValue(name);
    // This runs before the empty check, so a name of refused characters alone becomes underscores,
    // not the fallback.
    for (char& c : part)
        if (RefusedInName(c))
            c = '_';
    const size_t first = part.find_first_not_of(' ');
    if (first == std::string::npos)
        return fallback;
    part = part.substr(first, part.find_last_not_of(' ') - first + 1);
    if (part.size() > MOST_NAME_BYTES) {
        size_t cut = MOST_NAME_BYTES;
        // part[cut] is the first byte dropped. If a two-byte character fills bytes 63 and 64, cut
        // steps back to 63 and the whole character goes.
        while (cut > 0 && ContinuesCharacter(part[cut]))
            --cut;
        part.resize(cut);
        // The cut can expose a space that was inside the name, so the end is trimmed again.
        part.erase(part.find_last_not_of(' ') + 1);
    }
    return part.empty() ? fallback : part;
}

std::string RecordFileName(const std::tm& local, const std::string& white, const std::string& black,
                           int copy)
{
    char when[32];
    strftime(when, sizeof when, "%Y-%m-%d %H.%M", &local);
    std::string name = std::string(when) + " " + FileNamePart(white, "White") + " - "
                       + FileNamePart(black, "Black");
    if (copy > 1)
        name += " (" + std::to_string(copy) + ")";
    return name + ".pgn";
}

std::string NewRecordFile(const std::string& folder, std::time_t when, const std::string& white,
                          const std::string& black)
{
    std::tm local{};
    localtime_r(&when, &local);
    for (int copy = 1; copy <= MOST_COPIES; ++copy) {
        const std::string path = folder + "/" + RecordFileName(local, white, black, copy);
        // O_EXCL makes the test for an existing file and its creation one step, so the returned
        // path was new. Only EEXIST leads to the next copy number; other errors throw at once.
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        if (errno != EEXIST)
            throw CSavedGamesError("cannot make the record file " + path + ": " + strerror(errno));
    }
    throw CSavedGamesError("cannot make a record file in " + folder + ": "
                           + std::to_string(MOST_COPIES) + " games of that minute are there");
}
