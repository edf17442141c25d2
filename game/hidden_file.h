#ifndef GAME_HIDDEN_FILE_H
#define GAME_HIDDEN_FILE_H

#include <cstdint>
#include <functional>
#include <string>

// 64 random bits: getrandom(2), the kernel's generator.
uint64_t SystemRandom();

// A new file that this process alone has opened, made in a folder under a
// name nobody can guess beforehand: "." and 16 random hexadecimal digits,
// then ".tmp" (21 bytes, whatever the name of what it is written for).
// It is created exclusively and without following a link
// (O_CREAT|O_EXCL|O_NOFOLLOW): whatever already stands at a name tried (a
// file, a FIFO, a link) is left as it is, and another name is tried. Its
// mode is what the umask leaves of 0666, as for any new file. Closed on
// destruction, and removed unless it was renamed.
class CHiddenFile {
public:
    using Random = std::function<uint64_t()>;
    // How many names are tried before the folder is given up (EEXIST).
    static constexpr int ATTEMPTS = 64;

    CHiddenFile() = default;
    ~CHiddenFile();
    CHiddenFile(const CHiddenFile&) = delete;
    CHiddenFile& operator=(const CHiddenFile&) = delete;

    // Creates the file in folder ("" for the working folder; a folder
    // name ends with '/'). Returns 0, or the error number of the failure.
    int Create(const std::string& folder, const Random& random = SystemRandom);
    // Writes all of text, then flushes it to the disk. Returns 0 or the
    // error number.
    int WriteAndSync(const std::string& text);
    // Closes the file and renames it to path, replacing what path names.
    // Returns 0 or the error number (the file is then removed).
    int RenameTo(const std::string& path);

    const std::string& Path() const { return path; }

private:
    void Remove();

    int fd = -1;
    std::string path;  // empty when there is no file to remove
};

#endif
