/*
 * Ends a group of connections side by side in one poll loop under a shared deadline. Each has its
 * remaining bytes sent, then its sending side shut, while what the peer sends is read and dropped
 * until the peer ends too. What is still open at the deadline is closed as it is.
 */
#include "programs/referee/closing.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

// Takes over the descriptors and empties the list. The data is not copied, so it must stay valid
// until the return.
void CloseConnections(std::vector<CClosing>& connections, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<CClosing> open;
    for (const CClosing& connection : connections) {
        if (connection.fd >= 0)
            open.push_back(connection);
    }
    connections.clear();
    std::vector<bool> shut(open.size(), false);
    std::vector<bool> ended(open.size(), false);  // its own sending has ended
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i].fd < 0)
                continue;
            // Done ahead of the deadline check, so a connection with nothing to send is shut down
            // even with a timeout of 0.
            if (!shut[i] && open[i].size == 0) {
                shutdown(open[i].fd, SHUT_WR);
                shut[i] = true;
            }
            // Even with no events asked for, poll still reports POLLHUP and POLLERR.
            fds.push_back(
                {open[i].fd, (short)((ended[i] ? 0 : POLLIN) | (shut[i] ? 0 : POLLOUT)), 0});
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (fds.empty() || left.count() <= 0)
            break;
        if (poll(fds.data(), fds.size(), (int)left.count()) < 0 && errno != EINTR)
            break;
        // fds leaves out closed entries, so it has its own index: with descriptors 5, -1, 7, the
        // third entry reads fds[1].
        size_t at = 0;
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i].fd < 0)
                continue;
            const short events = fds[at++].revents;
            bool done = false;
            if (!shut[i] && (events & POLLOUT)) {
                // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE. A partial
                // send moves on: 10 of 25 bytes sent leaves 15.
                const ssize_t sent =
                    send(open[i].fd, open[i].data, open[i].size, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0) {
                    open[i].data += sent;
                    open[i].size -= (size_t)sent;
                } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
                    done = true;
                }
            }
            if (!ended[i] && (events & (POLLIN | POLLHUP | POLLERR))) {
                // Closing a TCP socket with unread input can reset it and cost the peer bytes it
                // has not read yet.
                unsigned char dropped[4096];
                const ssize_t got = recv(open[i].fd, dropped, sizeof dropped, MSG_DONTWAIT);
                if (got < 0 && errno != EAGAIN && errno != EINTR)
                    done = true;
                // One that ended its own sending may still read: it is
                // done once its bytes are sent too.
                ended[i] = got == 0;
            } else if (ended[i] && (events & (POLLHUP | POLLERR))) {
                done = true;
            }
            done = done || (ended[i] && shut[i]);
            if (done) {
                close(open[i].fd);
                open[i].fd = -1;
            }
        }
    }
    for (const CClosing& connection : open) {
        if (connection.fd >= 0)
            close(connection.fd);
    }
}
