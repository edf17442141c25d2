#ifndef PROGRAMS_PANEL_FEED_CONNECTION_H
#define PROGRAMS_PANEL_FEED_CONNECTION_H

#include <chrono>
#include <string>

#include <giomm.h>
#include <glibmm.h>

#include "events/event.h"
#include "events/line_splitter.h"
#include "panel/panel_model.h"

// What a feed connection tells as it goes, on the GLib main loop's thread.
class CFeedListener {
public:
    virtual ~CFeedListener() = default;
    // An event read from the feed.
    virtual void OnEvent(const CEvent& event) = 0;
    // The events that came together have all been told: a view shows them.
    virtual void OnEventsRead() = 0;
    // A line that is not an event: what is wrong, with its line number.
    virtual void OnBadLine(int line, const std::string& error) = 0;
    // The feed's state, with why it failed (EFeed::kFailed) or broke.
    virtual void OnFeed(EFeed state, const std::string& detail) = 0;
};

// The events feed of a referee at host's port, read on the GLib main loop
// without ever blocking it: connected asynchronously, tried again every
// RETRY_EVERY while nothing listens there for up to retryFor, then read
// whenever bytes arrive (a watch on the socket), cut into lines and each
// line read into an event. It sends nothing, sets TCP_NODELAY, and asks
// for a quick acknowledgement before each wait.
class CFeedConnection {
public:
    static constexpr std::chrono::milliseconds RETRY_EVERY{200};

    CFeedConnection(std::string host, int port, std::chrono::milliseconds retryFor,
                    CFeedListener& listener);
    ~CFeedConnection();
    CFeedConnection(const CFeedConnection&) = delete;
    CFeedConnection& operator=(const CFeedConnection&) = delete;

    // Starts connecting (OnFeed(kConnecting) first).
    void Start();

private:
    void Connect();
    void Connected(Glib::RefPtr<Gio::AsyncResult>& result);
    bool Readable(Glib::IOCondition condition);
    void Line(CLineSplitter::EPiece kind, std::string_view line);
    void End(const std::string& detail);

    std::string host;
    int port;
    std::chrono::steady_clock::time_point giveUpAt;
    std::chrono::milliseconds retryFor;
    CFeedListener& listener;

    Glib::RefPtr<Gio::SocketClient> client;
    Glib::RefPtr<Gio::Cancellable> cancellable;
    Glib::RefPtr<Gio::SocketConnection> connection;
    sigc::connection retry;
    sigc::connection watch;
    CLineSplitter splitter;
    int lines = 0;  // the lines of the feed so far
};

#endif
