/*
 * Writes each event as a line of text into a fan-out, which gives every view the lines it has
 * still to take. Add only stores; Serve does the socket work: it reads, accepts, then sends. Views
 * that are seated or leave by themselves are not announced; the notices tell of refusals,
 * cut-offs, a full history and a failed port.
 */
#include "programs/referee/views.h"

#include <cassert>
#include <string>

#include "events/event_line.h"
#include "net/net_exception.h"

namespace {

// A shift by 20 divides by 1024 * 1024, so the bound reads "16 MiB".
const std::string HISTORY_BOUND = std::to_string(CViews::MAX_HISTORY >> 20) + " MiB";

}  // namespace

CViews::CViews(int listenSock) : port(listenSock), readers(MAX_HISTORY, MAX_PENDING, SEND_BUFFER) {}

void CViews::Add(const CEvent& event, CEvents& said)
{
    const std::string line = EventLine(event);
    // The referee's own texts and the names it keeps are short: no event
    // it announces comes near the longest line a view reads.
    assert(line.size() <= MAX_EVENT_LINE + 1);
    if (readers.Add(reinterpret_cast<const unsigned char*>(line.data()), line.size()))
        said.push_back(CNoticeEvent{"The game's events pass " + HISTORY_BOUND
                                    + ": new views are refused; those reading go on."});
}

void CViews::AppendPollDescriptors(std::vector<pollfd>& fds) const
{
    // The port has to come first: Serve looks for it in fds[0] and for the views from fds + 1.
    fds.push_back({port.Get(), POLLIN, 0});  // a negative descriptor is skipped
    readers.AppendPollDescriptors(fds);
}

void CViews::Serve(const pollfd* fds, CEvents& said)
{
    // Collects the views lost while reading and while sending. The notices carry no count of those
    // left, so both kinds can wait until Send is done.
    std::vector<CFanOut::CDeparture> gone;
    if (fds != nullptr)
        readers.Read(fds + 1, gone);
    if (fds != nullptr && (fds[0].revents & POLLIN) && port.Get() >= 0)
        Accept(said);
    readers.Send(gone);
    for (const CFanOut::CDeparture& view : gone) {
        if (view.why == CFanOut::EGone::kCutOff)
            said.push_back(CNoticeEvent{"View " + std::to_string(view.number) + " (" + view.address
                                        + ") is cut off: " + std::to_string(MAX_PENDING / 1024)
                                        + " KiB were waiting for it."});
    }
}

void CViews::Accept(CEvents& said)
{
    for (;;) {
        std::string address;
        CSocket accepted;
        try {
            accepted = AcceptFrom(port, address);
        } catch (const CNetworkException& failure) {
            // Closed so that the next poll skips it and the notice is not repeated; the views
            // already seated go on reading.
            port.Close();
            said.push_back(CNoticeEvent{"The events port is closed: " + failure.message});
            return;
        }
        if (!accepted.IsOpen())
            return;
        // A full history comes first, since no free seat would help: the events from the start can
        // no longer be given. Otherwise, with 64 seated, the 65th is refused, and a view gone in
        // this round counts until Send closes it.
        if (readers.Full() || readers.Count() >= MAX_VIEWS) {
            said.push_back(CNoticeEvent{
                "A view from " + address + " was refused: "
                + (readers.Full() ? "the game's events pass " + HISTORY_BOUND + "."
                                  : std::to_string(MAX_VIEWS) + " are reading already.")});
            continue;  // closed as it goes out of scope
        }
        readers.Seat(std::move(accepted), address);
    }
}

void CViews::TakeForClosing(std::vector<CClosing>& closing)
{
    port.Close();
    readers.TakeForClosing(closing);
}
