#include "tests/support/test_display.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool noDisplay = false;

// Set for the processes a test program starts (death tests run the program
// again): they draw on the display their parent holds.
const char* const HELD_VARIABLE = "VELMORA_TEST_DISPLAY_HELD";

// The display ctest allotted in value (CTEST_RESOURCE_GROUP_<n>_DISPLAYS):
// "id:x12,slots:1" is ":12"; "" when value names none.
std::string AllottedDisplay(const std::string& value)
{
    std::string::size_type at = value.find("id:");
    if (at == std::string::npos)
        return "";
    std::string::size_type digits = value.find_first_of("0123456789", at);
    if (digits == std::string::npos || digits > value.find(',', at))
        return "";
    return ":" + value.substr(digits, value.find_first_not_of("0123456789", digits) - digits);
}

// The display of the first resource group that holds displays.
std::string DisplayFromCtest()
{
    const char* count = getenv("CTEST_RESOURCE_GROUP_COUNT");
    int groups = count ? atoi(count) : 0;
    for (int i = 0; i < groups; ++i) {
        std::string name = "CTEST_RESOURCE_GROUP_" + std::to_string(i) + "_DISPLAYS";
        const char* value = getenv(name.c_str());
        if (value != nullptr)
            return AllottedDisplay(value);
    }
    return "";
}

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

// Waits until this process alone holds display; the lock goes with the
// process. Returns false, with why set, when the lock file cannot be had.
bool Hold(const std::string& display, std::string& why)
{
    std::string path = "/tmp/velmora-test-display-";
    for (char c : display)
        path += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    path += ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) {
        why = "cannot lock " + path + ": " + strerror(errno);
        return false;
    }
    // fd stays open: the lock lasts as long as the process.
    return true;
}

bool Claim(std::string& why)
{
    if (getenv(HELD_VARIABLE) != nullptr)
        return true;
    std::string display = DisplayFromCtest();
    if (display.empty()) {
        const char* fromEnvironment = getenv("DISPLAY");
        if (fromEnvironment == nullptr || *fromEnvironment == '\0') {
            why = "these tests draw in a window and DISPLAY names no X display";
            return false;
        }
        display = fromEnvironment;
    }
    if (!Answers(display)) {
        why = "these tests draw in a window and the X display " + display + " does not answer";
        return false;
    }
    if (!Hold(display, why))
        return false;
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
