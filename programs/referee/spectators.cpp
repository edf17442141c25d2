#include "programs/referee/spectators.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "chess/board.h"
#include "net/net_exception.h"
#include "net/frame_format.h"
#include "net/frame_writer.h"

// Where the kind of a promotion frame starts.
static constexpr size_t KIND_OFFSET = FRAME_HEADER_SIZE;

CSpectators::CSpectators(int listenSock, const CSeats& seatsGiven)
    : port(listenSock), seats(seatsGiven), kind(KIND_QUEEN)
{
    assert(seats.seats >= 1 && seats.perAddress >= 1);
}

CSpectators::~CSpectators() { CloseEveryone(); }

void CSpectators::Add(const std::vector<unsigned char>& frames, std::vector<std::string>& lines)
{
    size_t at = 0;
    while (at < frames.size()) {
        assert(frames.size() - at >= FRAME_HEADER_SIZE);
        const size_t size = FRAME_HEADER_SIZE + BigEndianAt(&frames[at + FRAME_LENGTH_OFFSET]);
        assert(frames.size() - at >= size);
        AddFrame(&frames[at], size, lines);
        at += size;
    }
}

void CSpectators::AddFrame(const unsigned char* frame, size_t size, std::vector<std::string>& lines)
{
    if (BigEndianAt(frame) == MSG_PROMOTION && size == KIND_FRAME) {
        kind = KindInPayload(frame + KIND_OFFSET);
        if (kindAt != SIZE_MAX && kindAt >= base) {
            ReplaceKind(frame);
            return;
        }
        kindAt = End();
    } else {
        kindAt = SIZE_MAX;
    }
    if (!full && End() + size > MAX_HISTORY) {
        full = true;
        lines.push_back("The game's messages pass " + std::to_string(MAX_HISTORY >> 20)
                        + " MiB: new spectators are refused; those watching go on.");
    }
    history.insert(history.end(), frame, frame + size);
}

void CSpectators::ReplaceKind(const unsigned char* frame)
{
    const size_t kindEnd = kindAt + KIND_FRAME;
    assert(kindEnd == End());
    for (CSpectator& spectator : spectators) {
        if (spectator.sent <= kindAt + KIND_OFFSET)
            continue;  // the old kind is not sent yet: it becomes the new one
        // It has taken some of the old kind: it finishes that frame, then
        // takes the new one whole.
        for (size_t at = spectator.sent; at < kindEnd; ++at) {
            assert(spectator.owedCount < KIND_FRAME);
            spectator.owed[spectator.owedCount++] = history[at - base];
        }
        spectator.sent = kindAt;
    }
    std::copy(frame + KIND_OFFSET, frame + KIND_FRAME,
              history.begin() + (long)(kindAt - base + KIND_OFFSET));
}

void CSpectators::AppendPollDescriptors(std::vector<pollfd>& fds) const
{
    fds.push_back({port.Get(), POLLIN, 0});  // a negative descriptor is skipped
    for (const CSpectator& spectator : spectators) {
        const bool owed = spectator.owedCount > 0 || spectator.sent < End();
        // One that ended its sending is still polled: a reset or a failure
        // is reported whatever is asked.
        short events = spectator.readEnded ? 0 : POLLIN;
        if (owed)
            events |= POLLOUT;
        fds.push_back({spectator.fd, events, 0});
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
            const short events = fds[1 + i].revents;
            if (events & (POLLHUP | POLLERR)) {
                lines.push_back("Spectator " + std::to_string(spectators[i].number) + " has left.");
                gone[i] = true;
            } else if (events & POLLIN) {
                gone[i] = !Read(spectators[i], lines);
            }
        }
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
        if (kept != i)
            spectators[kept] = std::move(spectator);
        ++kept;
    }
    spectators.resize(kept);
    Trim();
}

std::string CSpectators::Refusal(const std::string& address) const
{
    if (full)
        return "the game's messages pass " + std::to_string(MAX_HISTORY >> 20) + " MiB.";
    if (spectators.size() >= seats.seats)
        return std::to_string(seats.seats) + " are watching already.";
    const size_t fromThere =
        std::count_if(spectators.begin(), spectators.end(),
                      [&](const CSpectator& spectator) { return spectator.address == address; });
    if (fromThere >= seats.perAddress)
        return std::to_string(seats.perAddress) + " are watching from " + address + " already.";
    return "";
}

void CSpectators::Accept(std::vector<std::string>& lines)
{
    for (;;) {
        std::string address;
        CSocket accepted;
        try {
            accepted = AcceptFrom(port, address);
        } catch (const CNetworkException& failure) {
            port.Close();
            lines.push_back("The spectator port is closed: " + failure.message);
            return;
        }
        if (!accepted.IsOpen())
            return;
        const std::string refusal = Refusal(address);
        if (!refusal.empty()) {
            lines.push_back("A spectator from " + address + " was refused: " + refusal);
            continue;
        }
        // The kernel holds no more than this for it: with the cut-off, the
        // memory one spectator can take is bounded.
        setsockopt(accepted.Get(), SOL_SOCKET, SO_SNDBUF, &SEND_BUFFER, sizeof SEND_BUFFER);
        CSpectator spectator = {};
        spectator.fd = accepted.Release();
        spectator.number = ++joined;
        spectator.address = address;
        spectator.sent = base;  // the whole history: it is not full, so base is 0
        spectator.joinedAt = End();
        spectators.push_back(spectator);
        lines.push_back("Spectator " + std::to_string(joined) + " (" + address + ") is watching.");
    }
}

bool CSpectators::Read(CSpectator& spectator, std::vector<std::string>& lines)
{
    unsigned char dropped[4096];
    const ssize_t got = recv(spectator.fd, dropped, sizeof dropped, MSG_DONTWAIT);
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR)))
        return true;
    if (got == 0) {
        // Its sending direction ended: it may still be reading, or it may
        // have closed. What it is sent tells: a closed socket answers with a
        // reset. When it is owed nothing, it is sent the kind its board has
        // already, which changes nothing on a board that reads it.
        spectator.readEnded = true;
        if (spectator.owedCount == 0 && spectator.sent == End()) {
            const CPromotionFrame repeated = PromotionFrame(kind);
            std::copy(repeated.begin(), repeated.end(), spectator.owed);
            spectator.owedCount = KIND_FRAME;
        }
        return true;
    }
    lines.push_back("Spectator " + std::to_string(spectator.number) + " has left.");
    return false;
}

bool CSpectators::Send(CSpectator& spectator, std::vector<std::string>& lines)
{
    // Nothing owed, nothing sent since the last look: it is as it was.
    if (spectator.owedCount == 0 && spectator.sent == End())
        return true;
    ssize_t sent = 0;
    if (spectator.owedCount > 0) {
        sent = send(spectator.fd, spectator.owed, spectator.owedCount, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            std::memmove(spectator.owed, spectator.owed + sent, spectator.owedCount - (size_t)sent);
            spectator.owedCount -= (size_t)sent;
        }
    }
    if (sent >= 0 && spectator.owedCount == 0 && spectator.sent < End()) {
        sent = send(spectator.fd, history.data() + (spectator.sent - base), End() - spectator.sent,
                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
            spectator.sent += (size_t)sent;
    }
    if (sent < 0 && errno != EAGAIN && errno != EINTR) {
        lines.push_back("Spectator " + std::to_string(spectator.number) + " has left.");
        return false;
    }
    // Behind: what the game added since it joined and it has not taken,
    // here or in its socket (whose bytes are the game's only once it has
    // taken what it joined to).
    size_t behind = End() - std::max(spectator.sent, spectator.joinedAt) + spectator.owedCount;
    int unsent = 0;
    if (spectator.sent >= spectator.joinedAt && ioctl(spectator.fd, SIOCOUTQ, &unsent) == 0
        && unsent > 0)
        behind += (size_t)unsent;
    if (behind >= MAX_PENDING) {
        lines.push_back("Spectator " + std::to_string(spectator.number) + " is cut off: "
                        + std::to_string(MAX_PENDING / 1024) + " KiB were waiting for it.");
        return false;
    }
    return true;
}

void CSpectators::Trim()
{
    if (!full)
        return;
    size_t taken = End();
    for (const CSpectator& spectator : spectators)
        taken = std::min(taken, spectator.sent);
    // Dropped in pieces, so that the bytes kept are not moved for every
    // frame taken.
    if (taken == End() || taken - base >= MAX_PENDING) {
        history.erase(history.begin(), history.begin() + (long)(taken - base));
        base = taken;
    }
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
    for (const CSpectator& spectator : spectators) {
        const unsigned char* rest = history.data() + (spectator.sent - base);
        const size_t restSize = End() - spectator.sent;
        if (spectator.owedCount == 0) {
            closing.push_back({spectator.fd, rest, restSize});
            continue;
        }
        closingBytes.emplace_back(spectator.owed, spectator.owed + spectator.owedCount);
        closingBytes.back().insert(closingBytes.back().end(), rest, rest + restSize);
        closing.push_back({spectator.fd, closingBytes.back().data(), closingBytes.back().size()});
    }
    spectators.clear();
}
