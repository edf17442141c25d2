/*
 * Collects the numeric names in /proc/self/fd as a set.
 */
#include "tests/support/open_descriptors.h"

#include <dirent.h>

#include <cstdlib>

std::set<int> OpenDescriptors()
{
    std::set<int> fds;
    DIR* listing = opendir("/proc/self/fd");
    if (listing == nullptr)
        std::abort();
    while (const dirent* entry = readdir(listing)) {
        // Skips "." and "..", which atoi would turn into descriptor 0.
        if (entry->d_name[0] != '.')
            fds.insert(std::atoi(entry->d_name));
    }
    closedir(listing);
    return fds;
}
