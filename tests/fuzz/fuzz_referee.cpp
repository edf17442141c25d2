// Feeds arbitrary bytes through the referee's relay as both players would
// send them: the input is cut into what white sends and what black sends
// (its first byte says where), both ends write their part in small pieces
// while reading what the relay forwards, and a spectator watches. Each side
// must receive exactly the other's bytes, in order, whatever the judge
// made of them (it plays them on the real scoresheet); the spectator must
// receive whole move and promotion frames only; and each input leaves no
// thread or descriptor behind. A view reads the events feed: its events must
// read back, their texts the referee's lines (CheckFeed). The connections
// are local sockets, the client's, spectators' and events ports abstract
// ones (no file, no TCP port).

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/game_record.h"
#include "game/record_writer.h"
#include "net/frame_format.h"
#include "programs/referee/judge.h"
#include "programs/referee/record_keeper.h"
#include "programs/referee/announcer.h"
#include "programs/referee/relay.h"
#include "programs/referee/views.h"
#include "tests/fuzz/feed_check.h"
#include "tests/support/open_descriptors.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A local listening socket at an abstract address of its own.
int ListenLocally(sockaddr_un& address)
{
    static unsigned counter = 0;
    address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "fuzz_referee_%d_%u",
                  (int)getpid(), counter++);
    const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (sock < 0 || bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(sock, 4) != 0)
        abort();
    return sock;
}

int ConnectLocally(const sockaddr_un& address)
{
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    if (sock < 0 || connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        abort();
    return sock;
}

// One player's end: writes its bytes in pieces of 1 to 13 bytes, without
// blocking, while reading everything that arrives, until it has written
// all and received expected bytes (or the stream ends).
Bytes Play(int fd, const Bytes& mine, size_t expected)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    Bytes got;
    size_t sent = 0;
    size_t piece = 1;
    while (sent < mine.size() || got.size() < expected) {
        pollfd watch = {fd, (short)(POLLIN | (sent < mine.size() ? POLLOUT : 0)), 0};
        if (poll(&watch, 1, 10000) <= 0)
            abort();  // the relay stopped forwarding
        if (sent < mine.size() && (watch.revents & POLLOUT)) {
            const size_t count = std::min(piece, mine.size() - sent);
            const ssize_t n = send(fd, mine.data() + sent, count, MSG_NOSIGNAL);
            if (n > 0)
                sent += (size_t)n;
            piece = piece % 13 + 1;
        }
        if (watch.revents & (POLLIN | POLLHUP | POLLERR)) {
            unsigned char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n == 0)
                break;
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
    }
    return got;
}

// Reads until the stream ends.
Bytes ReadToEnd(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Bytes got;
    unsigned char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return got;
        got.insert(got.end(), buffer, buffer + n);
    }
}

// True when bytes are whole frames, each a move (type 1, 2 bytes) or a
// promotion (type 2, 4 bytes).
bool SpectatorsFrames(const Bytes& bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            return false;
        const uint32_t type = BigEndianAt(&bytes[at]);
        const uint32_t length = BigEndianAt(&bytes[at + 4]);
        if (!((type == 1 && length == 2) || (type == 2 && length == 4)))
            return false;
        at += 8 + length;
        if (at > bytes.size())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const std::set<int> descriptorsBefore = OpenDescriptors();
    const size_t split = 1 + (size - 1) * bytes[0] / 255;
    const Bytes fromWhite(bytes + 1, bytes + split);
    const Bytes fromBlack(bytes + split, bytes + size);

    int server[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, server) != 0)
        abort();
    sockaddr_un clientAddress;
    sockaddr_un watchAddress;
    const int clientPort = ListenLocally(clientAddress);
    const int watchPort = ListenLocally(watchAddress);
    sockaddr_un eventsAddress;
    const int eventsPort = ListenLocally(eventsAddress);
    // The relay's end of white's connection is non-blocking, as its own are.
    fcntl(server[0], F_SETFL, fcntl(server[0], F_GETFL) | O_NONBLOCK);

    CGameRecord record(CPgnTags(), "");
    CRecordWriter writer(record);
    CRecordKeeper keeper(writer);
    CJudge judge(keeper);
    std::ostringstream lines;
    int leaver = -1;
    std::thread relay([&] {
        CViews views(eventsPort);
        CAnnouncer announcer(lines, views);
        CRelay game(server[0], clientPort, watchPort, judge, announcer);
        leaver = game.Run();
    });
    const int view = ConnectLocally(eventsAddress);
    const int spectator = ConnectLocally(watchAddress);
    const int black = ConnectLocally(clientAddress);
    const int white = server[1];

    // The spectator reads as it comes, so it is never cut off.
    Bytes watched;
    std::thread watching([&] { watched = ReadToEnd(spectator); });
    Bytes feed;
    std::thread viewing([&] { feed = ReadToEnd(view); });
    Bytes blackGot;
    std::thread blackSide([&] { blackGot = Play(black, fromBlack, fromWhite.size()); });
    const Bytes whiteGot = Play(white, fromWhite, fromBlack.size());
    blackSide.join();
    if (whiteGot != fromBlack || blackGot != fromWhite)
        abort();  // a byte was lost, changed, added or moved

    close(white);  // white leaves: black sees the end, and leaves too
    if (!ReadToEnd(black).empty())
        abort();
    close(black);
    watching.join();  // the game is over: the spectator sees the end
    close(spectator);
    viewing.join();  // and the view the feed's
    close(view);
    relay.join();
    if (leaver != SIDE_WHITE || !SpectatorsFrames(watched))
        abort();
    CheckFeed(std::string(feed.begin(), feed.end()), lines.str());
    if (OpenDescriptors() != descriptorsBefore)
        abort();  // a descriptor of this input outlived it
    return 0;
}
