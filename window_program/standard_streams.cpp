#include "window_program/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

void OpenClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is fd itself: those below it are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != fd)
            std::_Exit(1);  // nothing can be said safely: the streams are not there
    }
}
