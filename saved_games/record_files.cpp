/*
 * Scans one folder for game records and sorts them by modification time, down to the nanosecond,
 * then by path.
 */
#include "saved_games/record_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

bool IsRecordName(const std::string& name)
{
    // The length test comes first because size() - 4 would wrap round on a shorter name.
    return name.size() > 4 && name[0] != '.'
           && strcasecmp(name.c_str() + name.size() - 4, ".pgn") == 0;
}

bool Later(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

bool ListRecordFiles(const std::string& folder, std::vector<CRecordFile>& files)
{
    files.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!IsRecordName(name))
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        // stat follows symbolic links, so a link to a regular file is listed; an entry gone since
        // readdir is skipped.
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        files.push_back({path, info.st_mtim});
    }
    std::sort(files.begin(), files.end(), [](const CRecordFile& a, const CRecordFile& b) {
        // Neither being later means equal times; only then do the paths decide, which keeps the
        // strict ordering std::sort needs.
        if (Later(a.modified, b.modified) || Later(b.modified, a.modified))
            return Later(a.modified, b.modified);
        return a.path > b.path;
    });
    return true;
}
