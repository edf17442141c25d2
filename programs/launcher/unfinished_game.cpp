#include "programs/launcher/unfinished_game.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "game/resumable_record.h"

namespace {

// A record's last change, to the nanosecond, and its path.
using CDatedRecord = std::pair<std::pair<long long, long long>, std::string>;

bool IsRecordName(const std::string& name)
{
    const std::string end = ".pgn";
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0
           && name[0] != '.';
}

}  // namespace

std::string NewestUnfinishedGame(const std::string& folder)
{
    std::vector<CDatedRecord> records;
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return "";
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsRecordName(name))
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        records.push_back(
            {{(long long)info.st_mtim.tv_sec, (long long)info.st_mtim.tv_nsec}, path});
    }
    closedir(listing);
    std::sort(records.rbegin(), records.rend());
    for (const CDatedRecord& record : records) {
        try {
            ReadResumableRecord(record.second);
            return record.second;
        } catch (const CResumeError&) {
            // Finished, or not ours: the next one.
        }
    }
    return "";
}
