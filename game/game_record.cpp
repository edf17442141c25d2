/*
 * Keeps a game's scoresheet and the file written from it together. A move goes to the sheet first,
 * and only if the sheet grew does Play build the whole text again and replace the file. A problem
 * with the file is thrown as CRecordError, except by CheckRecordFolder, which returns the message
 * instead.
 */
#include "game/game_record.h"

#include <unistd.h>

#include "game/record_file.h"

CRecordError::CRecordError(const std::string& file, const std::string& why)
    : CFailure("Unable to write the record " + file + ": " + why), path(file), reason(why)
{
}

CPgnTags GameTags(std::time_t now)
{
    CPgnTags tags;
    tags.event = RECORD_EVENT;
    char host[256] = {};
    // One byte less than the array is offered, so the last zero still ends a name that was cut
    // short. Without a name the site keeps the value CPgnTags gave it.
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        tags.site = host;
    tags.date = PgnDate(now);
    return tags;
}

std::string CheckRecordFolder(const std::string& path)
{
    const std::string problem = RecordFileProblem(path);
    return problem.empty() ? "" : CRecordError(path, problem).message;
}

void RequireRecordFolder(const std::string& path)
{
    if (path.empty())
        return;
    const std::string problem = RecordFileProblem(path);
    if (!problem.empty())
        throw CRecordError(path, problem);
}

CGameRecord::CGameRecord(const CPgnTags& recordTags, const std::string& recordPath)
    : tags(recordTags), path(recordPath)
{
}

CGameRecord::CGameRecord(const CPgnTags& recordTags, const std::string& recordPath,
                         const CBoard& start, const CMoveClocks& startClocks)
    : sheet(start, startClocks), tags(recordTags), path(recordPath)
{
}

CPlayedMove CGameRecord::Play(const CMove& move, int promotionKind, int sender,
                              const std::optional<CTimesLeft>& times)
{
    CPlayedMove played;
    // Once the sheet records no more moves the record stays as it is.
    if (PlayUnwritten(move, promotionKind, sender, played, times))
        Write();
    return played;
}

bool CGameRecord::PlayUnwritten(const CMove& move, int promotionKind, int sender,
                                CPlayedMove& played, const std::optional<CTimesLeft>& times)
{
    // Comparing the count before and after tells whether the move was recorded; played is set in
    // both cases.
    const size_t recorded = sheet.Moves().size();
    played = sheet.Play(move, promotionKind, sender, times);
    return sheet.Moves().size() != recorded;
}

void CGameRecord::Write() const
{
    if (path.empty())
        return;
    const std::string problem = ReplaceRecordFile(path, PgnText(sheet, tags));
    if (!problem.empty())
        throw CRecordError(path, problem);
}
