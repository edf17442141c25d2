/*
 * Cuts relayed bytes into frames and stores them in a fan-out, which holds the history and the
 * spectators' sockets. Add only stores; Serve then reads, accepts and sends, in that order, and
 * turns arrivals and departures into events. The promotion state (kind, kindAt) lasts from one Add
 * to the next, and Serve builds its probe from it. Serve also counts on the order
 * AppendPollDescriptors sets: the port in slot 0, the spectators from slot 1.
 */
#include "programs/referee/spectators.h"

#include <cassert>
#include <utility>

#include "chess/board.h"
#include "net/frame_format.h"
#include "net/frame_writer.h"
#include "net/net_exception.h"

// Where the kind of a promotion frame starts.
static constexpr size_t KIND_OFFSET = FRAME_HEADER_SIZE;

CSpectators::CSpectators(int listenSock, const CSeats& seatsGiven)
    : port(listenSock),
      seats(seatsGiven),
      watching(MAX_HISTORY, MAX_PENDING, SEND_BUFFER),
      kind(KIND_QUEEN)
{
    assert(seats.seats >= 1 && seats.perAddress >= 1);
}

void CSpectators::Add(const std::vector<unsigned char>& frames, CEvents& events)
{
    size_t at = 0;
    while (at < frames.size()) {
        assert(frames.size() - at >= FRAME_HEADER_SIZE);
        // The length field counts the payload alone: a payload of 4 bytes moves at by the header's
        // size plus 4. The bytes given must end where a frame ends.
        const size_t size = FRAME_HEADER_SIZE + BigEndianAt(&frames[at + FRAME_LENGTH_OFFSET]);
        assert(frames.size() - at >= size);
        AddFrame(&frames[at], size, events);
        at += size;
    }
}

void CSpectators::AddFrame(const unsigned char* frame, size_t size, CEvents& events)
{
    // A promotion message of another size is stored like any other frame, and ends the run.
    if (BigEndianAt(frame) == MSG_PROMOTION && size == KIND_FRAME) {
        // The earlier frame can be rewritten only while the history still holds it. Once the
        // history starts after kindAt, this frame is added as a new one.
        kind = KindInPayload(frame + KIND_OFFSET);
        // Only the last of a run of promotion messages is kept: a
        // spectator has one board, the others would be overwritten before
        // any move uses them.
        if (kindAt != SIZE_MAX && kindAt >= watching.Start()) {
            assert(kindAt + KIND_FRAME == watching.End());
            // Promotion frames differ only after the header, so only those bytes change: a rook, a
            // knight and a queen announced in a row leave one frame, the queen's.
            watching.ReplaceTail(kindAt, KIND_OFFSET, frame + KIND_OFFSET);
            return;
        }
        // Taken before the frame is added, while the end is still where it will start.
        kindAt = watching.End();
    } else {
        kindAt = SIZE_MAX;
    }
    if (watching.Add(frame, size))
        events.push_back(CNoticeEvent{"The game's messages pass "
                                      + std::to_string(MAX_HISTORY >> 20)
                                      + " MiB: new spectators are refused; those watching go on."});
}

void CSpectators::AppendPollDescriptors(std::vector<pollfd>& fds) const
{
    fds.push_back({port.Get(), POLLIN, 0});  // a negative descriptor is skipped
    watching.AppendPollDescriptors(fds);
}

CSpectatorsEvent CSpectators::Departure(const CFanOut::CDeparture& spectator, size_t count)
{
    const std::string name = "Spectator " + std::to_string(spectator.number);
    if (spectator.why == CFanOut::EGone::kCutOff)
        return {(int)count, name + " is cut off: " + std::to_string(MAX_PENDING / 1024)
                                + " KiB were waiting for it."};
    return {(int)count, name + " has left."};
}

void CSpectators::Serve(const pollfd* fds, CEvents& events)
{
    const CPromotionFrame probe = PromotionFrame(kind);
    watching.SetProbe(std::vector<unsigned char>(probe.begin(), probe.end()));
    // Read fills this list first and Send appends to it. With 5 seated and 2 gone while reading,
    // the events say 4, then 3 left.
    std::vector<CFanOut::CDeparture> gone;
    if (fds != nullptr)
        watching.Read(fds + 1, gone);
    // Those gone are still seated until Send closes them.
    for (size_t i = 0; i < gone.size(); ++i)
        events.push_back(Departure(gone[i], watching.Count() - i - 1));
    const size_t readGone = gone.size();
    if (fds != nullptr && (fds[0].revents & POLLIN) && port.Get() >= 0)
        Accept(readGone, events);
    // After Send the count leaves out everyone gone, so the later departures are counted down from
    // it: with 3 remaining and 2 lost while sending, the events say 4, then 3.
    watching.Send(gone);
    const size_t sendGone = gone.size() - readGone;
    for (size_t i = readGone; i < gone.size(); ++i)
        events.push_back(Departure(gone[i], watching.Count() + sendGone - (i - readGone) - 1));
}

// Spectators found gone in this round still fill their seats here, as Send has yet to close them:
// what they free can be taken from the next round on.
std::string CSpectators::Refusal(const std::string& address) const
{
    if (watching.Full())
        return "the game's messages pass " + std::to_string(MAX_HISTORY >> 20) + " MiB.";
    if (watching.Count() >= seats.seats)
        return std::to_string(seats.seats) + " are watching already.";
    if (watching.CountFrom(address) >= seats.perAddress)
        return std::to_string(seats.perAddress) + " are watching from " + address + " already.";
    return "";
}

void CSpectators::Accept(size_t gone, CEvents& events)
{
    // One wake-up may stand for several connections, so the loop runs until none is waiting.
    for (;;) {
        std::string address;
        CSocket accepted;
        try {
            accepted = AcceptFrom(port, address);
        } catch (const CNetworkException& failure) {
            // A closed port is no longer polled, so the failure is told once. Those watching are
            // not touched.
            port.Close();
            events.push_back(CNoticeEvent{"The spectator port is closed: " + failure.message});
            return;
        }
        if (!accepted.IsOpen())
            return;
        const std::string refusal = Refusal(address);
        if (!refusal.empty()) {
            events.push_back(
                CNoticeEvent{"A spectator from " + address + " was refused: " + refusal});
            continue;
        }
        // The count includes those gone but not yet closed: 5 seated, 2 of them gone, and one
        // newcomer make 6 - 2 = 4.
        const int number = watching.Seat(std::move(accepted), address);
        events.push_back(CSpectatorsEvent{
            (int)(watching.Count() - gone),
            "Spectator " + std::to_string(number) + " (" + address + ") is watching."});
    }
}

void CSpectators::TakeForClosing(std::vector<CClosing>& closing)
{
    port.Close();
    watching.TakeForClosing(closing);
}
