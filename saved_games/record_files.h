#ifndef SAVED_GAMES_RECORD_FILES_H
#define SAVED_GAMES_RECORD_FILES_H

#include <ctime>
#include <string>
#include <vector>

// A PGN file of a folder and its last change.
struct CRecordFile {
    std::string path;
    timespec modified;
};

// The regular files of folder (not of its subfolders) whose names end in
// ".pgn", in any case, and do not start with a dot (a record being written
// is a hidden file beside it): newest first, and of two changed at the same
// moment the later name first (a later time, a higher copy number). False,
// with errno set, when the folder cannot be read.
bool ListRecordFiles(const std::string& folder, std::vector<CRecordFile>& files);

#endif
