#include "notation/pgn_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "notation/pgn_reader.h"

namespace {

bool Refuse(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

}  // namespace

bool LoadPgnFile(const std::string& path, std::string& text, std::string& error)
{
    // Opened without waiting, so that a named pipe or a device cannot hang
    // the reading; only a regular file is read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Refuse(error, "cannot open " + path + ": " + std::strerror(errno));
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return Refuse(error, path + " is not a regular file");
    }
    // Read in blocks until the end, or until one byte more than the bound
    // tells a file that is too big, whatever size it had when opened.
    std::string read;
    char block[64 * 1024];
    while (read.size() <= MAX_PGN_BYTES) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int failure = errno;
            close(fd);
            return Refuse(error, "cannot read " + path + ": " + std::strerror(failure));
        }
        if (n == 0)
            break;
        read.append(block, (size_t)n);
    }
    close(fd);
    if (read.size() > MAX_PGN_BYTES)
        return Refuse(error, path + " has more than the "
                                 + std::to_string(MAX_PGN_BYTES / (1024 * 1024)) + " MiB read");
    text.swap(read);
    return true;
}
