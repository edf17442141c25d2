#include "programs/referee/fan_out.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <utility>

CFanOut::CFanOut(size_t historyBound, size_t pendingBound, int socketBuffer)
    : maxHistory(historyBound), maxPending(pendingBound), sendBuffer(socketBuffer)
{
    assert(maxPending > 0 && sendBuffer > 0);
}

CFanOut::~CFanOut()
{
    for (const CReader& reader : readers)
        close(reader.fd);
}

bool CFanOut::Add(const unsigned char* bytes, size_t size)
{
    const bool fills = !full && End() + size > maxHistory;
    full = full || fills;
    history.insert(history.end(), bytes, bytes + size);
    return fills;
}

void CFanOut::ReplaceTail(size_t from, size_t keep, const unsigned char* bytes)
{
    assert(from >= base && from + keep <= End());
    for (CReader& reader : readers) {
        if (reader.sent <= from + keep)
            continue;  // the old bytes are not sent yet: it takes the new ones
        // It has taken some of the old bytes: it finishes them, then takes
        // the new ones whole.
        reader.owed.insert(reader.owed.end(), history.begin() + (long)(reader.sent - base),
                           history.end());
        reader.sent = from;
    }
    std::copy(bytes, bytes + (End() - from - keep), history.begin() + (long)(from + keep - base));
}

int CFanOut::Seat(CSocket connection, const std::string& address)
{
    assert(!full && base == 0);
    // The kernel holds no more than this for it: with the cut-off, the
    // memory one reader can take is bounded.
    setsockopt(connection.Get(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    CReader reader;
    reader.fd = connection.Release();
    reader.number = ++seated;
    reader.address = address;
    reader.sent = 0;  // the whole stream
    reader.joinedAt = End();
    readers.push_back(std::move(reader));
    return seated;
}

size_t CFanOut::CountFrom(const std::string& address) const
{
    return (size_t)std::count_if(readers.begin(), readers.end(),
                                 [&](const CReader& reader) { return reader.address == address; });
}

void CFanOut::AppendPollDescriptors(std::vector<pollfd>& fds) const
{
    for (const CReader& reader : readers) {
        const bool owed = !reader.owed.empty() || reader.sent < End();
        // One that ended its sending is still polled: a reset or a failure
        // is reported whatever is asked.
        short events = reader.readEnded ? 0 : POLLIN;
        if (owed)
            events |= POLLOUT;
        fds.push_back({reader.fd, events, 0});
    }
}

void CFanOut::Read(const pollfd* fds, std::vector<CDeparture>& gone)
{
    seenGone.assign(readers.size(), false);
    for (size_t i = 0; i < readers.size(); ++i) {
        CReader& reader = readers[i];
        const short events = fds[i].revents;
        if (events & (POLLHUP | POLLERR)) {
            seenGone[i] = true;
        } else if (events & POLLIN) {
            unsigned char dropped[4096];
            const ssize_t got = recv(reader.fd, dropped, sizeof dropped, MSG_DONTWAIT);
            if (got == 0) {
                // Its sending direction ended: it may still be reading, or
                // it may have closed. What it is sent tells: a closed
                // socket answers with a reset.
                reader.readEnded = true;
                if (reader.owed.empty() && reader.sent == End())
                    reader.owed = probe;
            } else if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                seenGone[i] = true;
            }
        }
        if (seenGone[i])
            gone.push_back({reader.number, reader.address, EGone::kLeft});
    }
}

void CFanOut::Send(std::vector<CDeparture>& gone)
{
    size_t kept = 0;
    for (size_t i = 0; i < readers.size(); ++i) {
        CReader& reader = readers[i];
        EGone why = EGone::kLeft;
        const bool seen = i < seenGone.size() && seenGone[i];
        if (seen || !SendTo(reader, why)) {
            if (!seen)
                gone.push_back({reader.number, reader.address, why});
            close(reader.fd);
            continue;
        }
        if (kept != i)
            readers[kept] = std::move(reader);
        ++kept;
    }
    readers.resize(kept);
    seenGone.clear();
    Trim();
}

bool CFanOut::SendTo(CReader& reader, EGone& why)
{
    // Nothing owed, nothing added since the last look: it is as it was.
    if (reader.owed.empty() && reader.sent == End())
        return true;
    ssize_t sent = 0;
    if (!reader.owed.empty()) {
        sent = send(reader.fd, reader.owed.data(), reader.owed.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
            reader.owed.erase(reader.owed.begin(), reader.owed.begin() + sent);
    }
    if (sent >= 0 && reader.owed.empty() && reader.sent < End()) {
        sent = send(reader.fd, history.data() + (reader.sent - base), End() - reader.sent,
                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
            reader.sent += (size_t)sent;
    }
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        why = EGone::kLeft;
        return false;
    }
    // Behind: what the stream added since it joined and it has not taken,
    // here or in its socket (whose bytes are the stream's only once it has
    // taken what it joined to).
    size_t behind = End() - std::max(reader.sent, reader.joinedAt) + reader.owed.size();
    int unsent = 0;
    if (reader.sent >= reader.joinedAt && ioctl(reader.fd, SIOCOUTQ, &unsent) == 0 && unsent > 0)
        behind += (size_t)unsent;
    if (behind >= maxPending) {
        why = EGone::kCutOff;
        return false;
    }
    return true;
}

void CFanOut::Trim()
{
    if (!full)
        return;
    size_t taken = End();
    for (const CReader& reader : readers)
        taken = std::min(taken, reader.sent);
    // Dropped in pieces, so that the bytes kept are not moved for every
    // piece taken.
    if (taken == End() || taken - base >= maxPending) {
        history.erase(history.begin(), history.begin() + (long)(taken - base));
        base = taken;
    }
}

void CFanOut::TakeForClosing(std::vector<CClosing>& closing)
{
    for (const CReader& reader : readers) {
        const unsigned char* rest = history.data() + (reader.sent - base);
        const size_t restSize = End() - reader.sent;
        if (reader.owed.empty()) {
            closing.push_back({reader.fd, rest, restSize});
            continue;
        }
        closingBytes.emplace_back(reader.owed);
        closingBytes.back().insert(closingBytes.back().end(), rest, rest + restSize);
        closing.push_back({reader.fd, closingBytes.back().data(), closingBytes.back().size()});
    }
    readers.clear();
}
