/*
 * Makes a file under a random name, fills it, flushes it and renames it onto its target. The calls
 * must come in that order: Create opens fd, WriteAndSync needs it open, and RenameTo closes it.
 * Remove clears up for the destructor, a repeated Create and RenameTo, and does nothing once fd is
 * -1 and path is empty.
 */
#include "game/hidden_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

uint64_t SystemRandom()
{
    uint64_t value = 0;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = getrandom(bytes + got, sizeof value - got, 0);
        if (n > 0)
            got += (size_t)n;
        else if (n < 0 && errno != EINTR)
            break;  // no generator (a kernel before 3.17): what was got so far
    }
    return value;
}

CHiddenFile::~CHiddenFile() { Remove(); }

int CHiddenFile::Create(const std::string& folder, const Random& random)
{
    Remove();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".%016llx.tmp", (unsigned long long)random());
        const std::string candidate = folder + name;
        fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = candidate;
            return 0;
        }
        // Only a taken name is worth another try; a missing folder, say, fails at once.
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int CHiddenFile::WriteAndSync(const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        // A write may take only part of the text, so the next one starts at done.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += (size_t)n;
        else if (n == 0)
            return EIO;  // a file that takes no byte more
        else if (errno != EINTR)
            return errno;
    }
    return fsync(fd) == 0 ? 0 : errno;
}

int CHiddenFile::RenameTo(const std::string& target)
{
    int error = close(fd) == 0 ? 0 : errno;
    // Cleared even when close failed, so that Remove does not close the same number again.
    fd = -1;
    if (error == 0 && rename(path.c_str(), target.c_str()) != 0)
        error = errno;
    if (error == 0)
        path.clear();  // it is the target now
    Remove();
    return error;
}

void CHiddenFile::Remove()
{
    if (fd >= 0)
        close(fd);
    fd = -1;
    if (!path.empty())
        unlink(path.c_str());
    path.clear();
}
