/*
 * Gives tests a view of what stands in a folder, plants special files there, and runs work that
 * might block under a time limit. The looking functions report failure as an empty or zero value
 * instead of throwing, so a caller compares the result with what it expects.
 */
#include "tests/game/file_checks.h"

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/support/temp_dir.h"

std::string ReadText(const std::string& path)
{
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A folder that cannot be opened gives the same empty list as an empty one. The names are sorted
// because readdir promises no order.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

mode_t TypeOf(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

std::string LinkText(const std::string& path)
{
    char text[4096];
    const ssize_t n = readlink(path.c_str(), text, sizeof text);
    // readlink writes no terminating zero, so the length it returns must bound the string.
    return n < 0 ? "" : std::string(text, (size_t)n);
}

bool MakeSocketFile(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The address was zeroed and the path is copied without its terminator, so one byte must stay
    // free for the zero that ends it; hence >= and not >.
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        sock >= 0 && bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Closing the socket does not remove the file that bind made, which is what the caller wants
    // to find.
    if (sock >= 0)
        close(sock);
    return bound;
}

std::string CharacterDevice(const std::string& folder)
{
    const std::string own = folder + "/null-device";
    if (geteuid() == 0 && mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return own;
    return "/dev/null";
}

int StatusWithin(const std::function<int()>& work, int seconds)
{
    const pid_t child = fork();
    // _exit ends the child without the parent's exit handlers or a second flush of its buffered
    // output. Only the low 8 bits of work's result reach the parent, so it cannot be mistaken for
    // -1 or -2.
    if (child == 0)
        _exit(work());
    if (child < 0)
        return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // With WNOHANG, 0 means the child still runs; it is asked again every 5 ms until the deadline.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // The killed child still has to be waited for, or it would stay as a zombie.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}
