#include "game/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "game/hidden_file.h"

namespace {

// At most this many links are followed, as the kernel follows at most 40.
const int MAX_LINKS = 40;

// The folder part of path, with its last '/', or "" for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// What the file of st is, when it is not a regular file, or "".
std::string NotRegular(const struct stat& st)
{
    const char* kind = nullptr;
    if (S_ISREG(st.st_mode))
        return "";
    if (S_ISDIR(st.st_mode))
        return std::strerror(EISDIR);
    if (S_ISCHR(st.st_mode))
        kind = "a character device";
    else if (S_ISBLK(st.st_mode))
        kind = "a block device";
    else if (S_ISFIFO(st.st_mode))
        kind = "a FIFO";
    else if (S_ISSOCK(st.st_mode))
        kind = "a socket";
    else
        return "not a regular file";
    return std::string(kind) + ", not a regular file";
}

}  // namespace

int RecordTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int links = 0; links <= MAX_LINKS; ++links) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;  // no file yet, or the file itself
        std::vector<char> text((size_t)st.st_size + PATH_MAX + 1);
        const ssize_t length = readlink(target.c_str(), text.data(), text.size() - 1);
        if (length < 0)
            return errno;
        const std::string named(text.data(), (size_t)length);
        target = !named.empty() && named[0] == '/' ? named : FolderOf(target) + named;
    }
    return ELOOP;
}

std::string RecordFileProblem(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return std::strerror(EISDIR);
    std::string target;
    if (const int error = RecordTarget(path, target))
        return std::strerror(error);
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (!NotRegular(st).empty())
            return NotRegular(st);
    } else if (errno != ENOENT) {
        return std::strerror(errno);  // a name too long, a folder that is a file...
    }
    // The folder must take a new file: try one, as every write will.
    CHiddenFile probe;
    if (const int error = probe.Create(FolderOf(target)))
        return std::strerror(error);
    return "";
}

std::string ReplaceRecordFile(const std::string& path, const std::string& text)
{
    std::string target;
    if (const int error = RecordTarget(path, target))
        return std::strerror(error);
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && !NotRegular(st).empty())
        return NotRegular(st);
    CHiddenFile file;
    int error = file.Create(FolderOf(target));
    if (error == 0)
        error = file.WriteAndSync(text);
    if (error == 0)
        error = file.RenameTo(target);
    return error == 0 ? "" : std::strerror(error);
}
