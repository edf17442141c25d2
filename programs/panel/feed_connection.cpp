/*
 * Connects to a port through GIO, trying again on a timer until a deadline, then reads the socket
 * itself whenever the main loop reports it ready. Bytes pass from Readable through the splitter to
 * Line, which gives the listener either an event or a numbered complaint. Once the feed has
 * opened, its end is final: End reports it and no new try follows.
 */
#include "programs/panel/feed_connection.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "events/event_line.h"
#include "events/event_reader.h"
#include "net/socket_options.h"

namespace {

// The most bytes read at one wake-up: a feed that floods the panel leaves
// the main loop its turns between them.
const size_t READ_AT_ONCE = 64 * 1024;

}  // namespace

CFeedConnection::CFeedConnection(std::string feedHost, int feedPort,
                                 std::chrono::milliseconds tryFor, CFeedListener& feedListener)
    : host(std::move(feedHost)),
      port(feedPort),
      retryFor(tryFor),
      listener(feedListener),
      splitter(MAX_EVENT_LINE)
{
}

CFeedConnection::~CFeedConnection()
{
    // The timer and the watch call into this object, so neither may outlive it; disconnecting one
    // that was never made does nothing.
    retry.disconnect();
    watch.disconnect();
    if (cancellable)
        cancellable->cancel();
    if (connection)
        connection->close();
}

void CFeedConnection::Start()
{
    // The deadline is set once for all tries, so a retry does not extend it.
    giveUpAt = std::chrono::steady_clock::now() + retryFor;
    listener.OnFeed(EFeed::kConnecting, "");
    Connect();
}

void CFeedConnection::Connect()
{
    client = Gio::SocketClient::create();
    cancellable = Gio::Cancellable::create();
    client->connect_to_host_async(
        host, (guint16)port, cancellable,
        [this](Glib::RefPtr<Gio::AsyncResult>& result) { Connected(result); });
}

void CFeedConnection::Connected(Glib::RefPtr<Gio::AsyncResult>& result)
{
    try {
        connection = client->connect_to_host_finish(result);
    } catch (const Glib::Error& failure) {
        if (failure.matches(G_IO_ERROR, G_IO_ERROR_CANCELLED))
            return;  // this connection is being destroyed
        // Gives up when the next try would start past the deadline: with retryFor at 1000 ms, a
        // failure at 750 ms is retried at 950, one at 850 is final.
        if (std::chrono::steady_clock::now() + RETRY_EVERY > giveUpAt) {
            listener.OnFeed(EFeed::kFailed, failure.what());
            return;
        }
        retry = Glib::signal_timeout().connect(
            [this] {
                Connect();
                return false;
            },
            (unsigned)RETRY_EVERY.count());
        return;
    }
    const int fd = connection->get_socket()->get_fd();
    SetNoDelay(fd);
    ArmQuickAck(fd);
    watch = Glib::signal_io().connect(
        sigc::mem_fun(*this, &CFeedConnection::Readable), fd,
        Glib::IOCondition::IO_IN | Glib::IOCondition::IO_HUP | Glib::IOCondition::IO_ERR);
    listener.OnFeed(EFeed::kOpen, "");
}

bool CFeedConnection::Readable(Glib::IOCondition)
{
    const int fd = connection->get_socket()->get_fd();
    char buffer[16 * 1024];
    size_t read = 0;
    // Bytes left over at the limit stay in the socket, and the watch fires again for them. The
    // limit is checked before each recv, so the last one may overshoot it by less than a buffer.
    while (read < READ_AT_ONCE) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            read += (size_t)got;
            splitter.Take(
                buffer, (size_t)got,
                [this](CLineSplitter::EPiece kind, std::string_view line) { Line(kind, line); });
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The listener shows the last events before it hears that the feed ended.
        listener.OnEventsRead();
        End(got == 0 ? "" : std::strerror(errno));
        return false;
    }
    listener.OnEventsRead();
    ArmQuickAck(fd);
    return true;
}

void CFeedConnection::Line(CLineSplitter::EPiece kind, std::string_view line)
{
    // Counted before the line is judged, so bad and overlong lines keep the numbering in step with
    // the feed.
    ++lines;
    if (kind == CLineSplitter::EPiece::kTooLong) {
        listener.OnBadLine(lines, "a line longer than " + std::to_string(MAX_EVENT_LINE)
                                      + " bytes, skipped to its end");
        return;
    }
    CEvent event;
    CEventError error;
    if (ReadEventLine(line, event, error))
        listener.OnEvent(event);
    else
        listener.OnBadLine(lines, error.text);
}

void CFeedConnection::End(const std::string& detail)
{
    // The watch that called is removed as it returns false.
    if (splitter.InsideLine())
        listener.OnBadLine(lines + 1, "the feed ended inside this line");
    connection->close();
    connection.reset();
    listener.OnFeed(EFeed::kEnded, detail);
}
