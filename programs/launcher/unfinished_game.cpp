#include "programs/launcher/unfinished_game.h"

#include <vector>

#include "game/resumable_record.h"
#include "saved_games/record_files.h"

std::string NewestUnfinishedGame(const std::string& folder)
{
    std::vector<CRecordFile> records;
    ListRecordFiles(folder, records);  // a folder that cannot be read holds none
    for (const CRecordFile& record : records) {
        try {
            ReadResumableRecord(record.path);
            return record.path;
        } catch (const CResumeError&) {
            // Finished, or not ours: the next one.
        }
    }
    return "";
}
