#include "tests/support/test_display.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool noDisplay = false;

// Set for the processes a test program starts (death tests run the program
// again): they draw on the display their parent holds.
const char* const HELD_VARIABLE = "VELMORA_TEST_DISPLAY_HELD";

// The pool of X servers the test command starts, one drawing test on each
// at a time: the displays listed in this variable, separated by blanks.
const char* const POOL_VARIABLE = "VELMORA_TEST_DISPLAYS";

// A connection to the display, open as long as the process: an X server
// started without -noreset resets when its last client leaves, and GLUT
// opening the display during that reset would fail.
class CKeptConnection {
public:
    CKeptConnection() = default;
    CKeptConnection(const CKeptConnection&) = delete;
    CKeptConnection& operator=(const CKeptConnection&) = delete;
    ~CKeptConnection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    Display* display = nullptr;
};

CKeptConnection keptOpen;

bool Answers(const std::string& display)
{
    keptOpen.display = XOpenDisplay(display.c_str());
    return keptOpen.display != nullptr;
}

// The lock file of display, or -1 with why set when it cannot be opened.
int LockFile(const std::string& display, std::string& why)
{
    std::string path = "/tmp/velmora-test-display-";
    for (char c : display)
        path += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    path += ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        why = "cannot open " + path + ": " + strerror(errno);
    return fd;
}

// Waits until this process alone holds one of displays, and returns it; the
// lock goes with the process (its file stays open). Returns "", with why
// set, when a lock file cannot be had.
std::string Hold(const std::vector<std::string>& displays, std::string& why)
{
    std::vector<int> locks;
    for (const std::string& display : displays) {
        const int fd = LockFile(display, why);
        if (fd < 0)
            return "";
        locks.push_back(fd);
    }
    if (displays.size() == 1) {
        if (flock(locks[0], LOCK_EX) == 0)
            return displays[0];
        why = std::string("cannot lock the display: ") + strerror(errno);
        return "";
    }
    for (;;) {
        for (size_t i = 0; i < displays.size(); ++i) {
            if (flock(locks[i], LOCK_EX | LOCK_NB) == 0) {
                for (size_t j = 0; j < locks.size(); ++j) {
                    if (j != i)
                        close(locks[j]);
                }
                return displays[i];
            }
        }
        usleep(10000);  // every display of the pool is drawing a test
    }
}

// The displays this program may draw on: the pool, or $DISPLAY alone.
std::vector<std::string> Candidates()
{
    std::vector<std::string> displays;
    if (const char* pool = getenv(POOL_VARIABLE)) {
        std::istringstream words(pool);
        for (std::string display; words >> display;)
            displays.push_back(display);
    }
    const char* fromEnvironment = getenv("DISPLAY");
    if (displays.empty() && fromEnvironment != nullptr && *fromEnvironment != '\0')
        displays.push_back(fromEnvironment);
    return displays;
}

bool Claim(std::string& why)
{
    if (getenv(HELD_VARIABLE) != nullptr)
        return true;
    const std::vector<std::string> displays = Candidates();
    if (displays.empty()) {
        why = "these tests draw in a window and DISPLAY names no X display";
        return false;
    }
    const std::string display = Hold(displays, why);
    if (display.empty())
        return false;
    if (!Answers(display)) {
        why = "these tests draw in a window and the X display " + display + " does not answer";
        return false;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv(HELD_VARIABLE, display.c_str(), 1);
    return true;
}

}  // namespace

bool ClaimTestDisplay()
{
    if (GTEST_FLAG_GET(list_tests))  // test discovery needs no display
        return false;
    std::string why;
    if (Claim(why))
        return true;
    ::testing::AddGlobalTestEnvironment(new CSkipAllEnvironment(why));
    noDisplay = true;
    return false;
}

int RunDrawingTests()
{
    int status = RUN_ALL_TESTS();
    return noDisplay && status == 0 ? NO_DISPLAY_STATUS : status;
}
