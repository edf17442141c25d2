/*
 * Keeps a game's file in step with its scoresheet. A move goes to the sheet first, and only when
 * the sheet's move list has grown is the whole PGN text rendered again and renamed into place. The
 * folder check creates and removes a file under the same temporary name the writes use, so a
 * folder that refuses new files is found before the first write. System errors travel as errno
 * values until they are joined with the path into one message.
 */
#include "programs/record/game_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A name beside path for the record being written, unique to this process.
std::string TemporaryName(const std::string& path)
{
    // For "games/a.pgn" in process 42 this gives "games/.a.pgn.42.tmp". The folder must stay the
    // same, as rename cannot move a file across file systems.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + ".tmp";
}

std::string Failure(const std::string& path, int error)
{
    return "Unable to write the record " + path + ": " + std::strerror(error);
}

// Writes text to a new file at temporary and renames it over path; on
// failure the temporary file is removed and the error number returned.
int WriteThroughRename(const std::string& path, const std::string& temporary,
                       const std::string& text)
{
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    // One write may take only part of the text, so done marks where the next begins; an
    // interrupted write is tried again.
    for (size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += (size_t)n;
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    // Closing can report a write error that came late; an earlier error is kept as the cause.
    if (close(fd) != 0 && error == 0)
        error = errno;
    // Only a file written and closed without error replaces the old record.
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlink(temporary.c_str());
    return error;
}

}  // namespace

CPgnTags GameTags(std::time_t now)
{
    CPgnTags tags;
    tags.event = "Velmora chess game";
    // The last byte stays zero, since a host name cut to fit may come without its terminator.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        tags.site = host;
    tags.date = PgnDate(now);
    return tags;
}

std::string CheckRecordFolder(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return Failure(path, EISDIR);
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return Failure(path, EISDIR);
    // The folder must take a new file: try one, as every write will.
    const std::string probe = TemporaryName(path);
    // O_EXCL refuses a name already in use, so the file unlinked below is one made here.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure(path, errno);
    close(fd);
    unlink(probe.c_str());
    return "";
}

void RequireRecordFolder(const std::string& path)
{
    if (path.empty())
        return;
    const std::string problem = CheckRecordFolder(path);
    if (!problem.empty())
        throw CRecordError(problem);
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

std::vector<std::string> CGameRecord::Play(const CMove& move, int promotionKind)
{
    std::vector<std::string> lines;
    // Once the sheet records no more moves the record stays as it is.
    if (PlayUnwritten(move, promotionKind, lines))
        Write();
    return lines;
}

bool CGameRecord::PlayUnwritten(const CMove& move, int promotionKind,
                                std::vector<std::string>& lines)
{
    // The sheet hands back lines in either case; only a changed move count tells that it recorded
    // the move.
    const size_t recorded = sheet.Moves().size();
    lines = sheet.Play(move, promotionKind);
    return sheet.Moves().size() != recorded;
}

void CGameRecord::Write() const
{
    if (path.empty())
        return;
    const int error = WriteThroughRename(path, TemporaryName(path), PgnText(sheet, tags));
    if (error != 0)
        throw CRecordError(Failure(path, error));
}
