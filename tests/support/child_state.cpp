/*
 * Polls /proc for one process and asks waitpid about the children of this one.
 */
#include "tests/support/child_state.h"

#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

bool ProcessEnded(pid_t pid, std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        // A process name may itself hold ')', so the last one ends it: "7 (a) b) Z 1" is a zombie.
        const size_t paren = text.rfind(')');
        if (!stat || paren == std::string::npos || text.compare(paren, 4, ") Z ") == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A zombie found here is reaped and still gives false.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }
