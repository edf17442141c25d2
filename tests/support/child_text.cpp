/*
 * Forks, runs the body in the child and carries its text back through a pipe.
 */
#include "tests/support/child_text.h"

#include <sys/wait.h>
#include <unistd.h>

std::string TextFromChild(const std::function<std::string()>& body)
{
    int result[2];
    if (pipe(result) != 0)
        return "";
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        const std::string text = body();
        _exit(write(result[1], text.data(), text.size()) == (ssize_t)text.size() ? 0 : 1);
    }
    // With this end still open here, read would never meet the end of the pipe.
    close(result[1]);
    std::string text;
    char piece[256];
    ssize_t got;
    while ((got = read(result[0], piece, sizeof piece)) > 0)
        text.append(piece, (size_t)got);
    close(result[0]);
    // -1 does not count as a normal exit, so a failed fork gives "".
    int status = -1;
    if (child > 0)
        waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}
