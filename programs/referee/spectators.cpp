#include "programs/referee/spectators.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "net/net_exception.h"

CSpectators::CSpectators(int listenSock) : port(listenSock) {}

CSpectators::~CSpectators() { CloseEveryone(); }

void CSpectators::Add(const std::vector<unsigned char>& frames, std::vector<std::string>& lines)
{
    if (frames.empty() || historyFull)
        return;
    if (history.size() + frames.size() > MAX_HISTORY) {
        historyFull = true;
        port.Close();
        CloseEveryone();
        lines.push_back("The game's messages pass " + std::to_string(MAX_HISTORY / 1024)
                        + " KiB: the spectators are closed and no more are taken.");
        return;
    }
    history.insert(history.end(), frames.begin(), frames.end());
}

void CSpectators::AppendPollDescriptors(std::vector<pollfd>& fds) const
{
    fds.push_back({port.Get(), POLLIN, 0});  // a negative descriptor is skipped
    for (const CSpectator& spectator : spectators) {
        const bool owed = spectator.sent < history.size();
        fds.push_back({spectator.fd, (short)(owed ? POLLIN | POLLOUT : POLLIN), 0});
    }
}

void CSpectators::Serve(const pollfd* fds, std::vector<std::string>& lines)
{
    // Each spectator polled is at the index it had in
    // AppendPollDescriptors: those that Accept adds come after them.
    const size_t polled = spectators.size();
    std::vector<bool> gone(polled, false);
    if (fds != nullptr) {
        for (size_t i = 0; i < polled; ++i) {
            if (fds[1 + i].revents & (POLLIN | POLLHUP | POLLERR))
                gone[i] = !Read(spectators[i], lines);
        }
        // The port may have been closed since the poll (Add closes it).
        if ((fds[0].revents & POLLIN) && port.Get() >= 0)
            Accept(lines);
    }
    size_t kept = 0;
    for (size_t i = 0; i < spectators.size(); ++i) {
        CSpectator& spectator = spectators[i];
        if ((i < polled && gone[i]) || !Send(spectator, lines)) {
            close(spectator.fd);
            continue;
        }
        spectators[kept++] = spectator;
    }
    spectators.resize(kept);
}

void CSpectators::Accept(std::vector<std::string>& lines)
{
    for (;;) {
        std::string address;
        int sock;
        try {
            sock = AcceptFrom(port.Get(), address);
        } catch (const CNetworkException& failure) {
            port.Close();
            lines.push_back("The spectator port is closed: " + failure.message);
            return;
        }
        if (sock < 0)
            return;
        if (spectators.size() == MAX_SPECTATORS) {
            close(sock);
            lines.push_back("A spectator from " + address + " was refused: "
                            + std::to_string(MAX_SPECTATORS) + " are watching already.");
            continue;
        }
        spectators.push_back({sock, ++joined, 0});
        lines.push_back("Spectator " + std::to_string(joined) + " (" + address + ") is watching.");
    }
}

bool CSpectators::Read(CSpectator& spectator, std::vector<std::string>& lines)
{
    unsigned char dropped[4096];
    const ssize_t got = recv(spectator.fd, dropped, sizeof dropped, MSG_DONTWAIT);
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR)))
        return true;
    lines.push_back("Spectator " + std::to_string(spectator.number) + " has left.");
    return false;
}

bool CSpectators::Send(CSpectator& spectator, std::vector<std::string>& lines)
{
    // Nothing owed, nothing sent since the last look: it is as it was.
    if (spectator.sent == history.size())
        return true;
    const ssize_t sent = send(spectator.fd, history.data() + spectator.sent,
                              history.size() - spectator.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
        spectator.sent += (size_t)sent;
    } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
        lines.push_back("Spectator " + std::to_string(spectator.number) + " has left.");
        return false;
    }
    // Pending: what the relay holds for it and what its socket has not yet
    // delivered (the kernel's send buffer alone can grow to megabytes).
    int unsent = 0;
    if (ioctl(spectator.fd, SIOCOUTQ, &unsent) != 0)
        unsent = 0;
    if (history.size() - spectator.sent + (size_t)unsent >= MAX_PENDING) {
        lines.push_back("Spectator " + std::to_string(spectator.number) + " is cut off: "
                        + std::to_string(MAX_PENDING / 1024) + " KiB were waiting for it.");
        return false;
    }
    return true;
}

void CSpectators::CloseEveryone()
{
    for (const CSpectator& spectator : spectators)
        close(spectator.fd);
    spectators.clear();
}

void CSpectators::TakeForClosing(std::vector<CClosing>& closing)
{
    port.Close();
    for (const CSpectator& spectator : spectators)
        closing.push_back(
            {spectator.fd, history.data() + spectator.sent, history.size() - spectator.sent});
    spectators.clear();
}
