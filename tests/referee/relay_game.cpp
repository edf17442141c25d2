/*
 * Runs a CRelay on its own thread over loopback sockets, while the test plays white, black,
 * spectators and views through plain descriptors. The constructor connects white and starts the
 * thread, which writes to out and sets leaver. Run has to return before Finish can join the
 * thread, and out and leaver are to be read after that join.
 */
#include "tests/referee/relay_game.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "fixtures/loopback.h"
#include "programs/referee/sockets.h"

// Connects to port, where the relay under test listens already.
static int Connect(int port, int rcvbuf = 0, const char* from = nullptr)
{
    const int sock = ConnectLoopbackFrom(port, from, rcvbuf);
    if (sock < 0)
        throw std::runtime_error("connect failed");
    return sock;
}

// Sets the send and receive buffers of sock.
static void SetBuffers(int sock, int sendBuffer, int receiveBuffer)
{
    setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
}

// Each port listens before the thread starts, so a test may connect as soon as it has the object.
// The cast gives both arms of the choice the one type CMoveKeeper.
CRelayGame::CRelayGame(bool spectatorPort, const CSeats& seats, int relayBuffers, bool sheet,
                       const Bytes& resumed)
    : judge(sheet ? static_cast<CMoveKeeper&>(sheetKeeper) : keeper)
{
    CSocket serverPort(ListenOn(0));
    if (relayBuffers > 0)
        SetBuffers(serverPort.Get(), relayBuffers, relayBuffers);
    std::string address;
    // The listening socket is non-blocking: the connection is made first.
    CSocket referee(ConnectTo("127.0.0.1", PortOf(serverPort.Get()), address));
    // Gives the connection up to five seconds to become ready, since accept would not wait for it.
    pollfd waiting = {serverPort.Get(), POLLIN, 0};
    poll(&waiting, 1, 5000);
    white = accept(serverPort.Get(), nullptr, nullptr);
    CSocket clientPort(ListenOn(0));
    blackPort = PortOf(clientPort.Get());
    // Small send buffers make the relay's unread output back up early; for receiving, 4 MiB is
    // asked for.
    if (relayBuffers > 0) {
        // What a connection accepts on the port takes the port's buffers.
        SetBuffers(referee.Get(), relayBuffers, 4 << 20);
        SetBuffers(clientPort.Get(), relayBuffers, 4 << 20);
    }
    CSocket spectators(spectatorPort ? ListenOn(0) : CSocket());
    if (spectatorPort)
        watchPort = PortOf(spectators.Get());
    // Released, the descriptors outlive these locals; the thread gets them as plain ints.
    const int server = referee.Release();
    const int listening = clientPort.Release();
    const int watching = spectators.Release();
    CSocket views(ListenOn(0));
    eventsPort = PortOf(views.Get());
    const int viewing = views.Release();
    // Seats and resumed are copied, as the caller's objects may be gone while the thread runs;
    // judge and out are reached through this, so the object must outlive the thread.
    relay = std::thread([this, server, listening, watching, viewing, seats, resumed] {
        CViews feed(viewing);
        CAnnouncer announcer(out, feed);
        CRelay game(server, listening, watching, judge, announcer, seats);
        if (!resumed.empty())
            game.Resume(resumed);
        leaver = game.Run();
        over = true;
    });
}

CRelayGame::~CRelayGame()
{
    // The players' ends close before Finish, which would otherwise wait on a game still being
    // played.
    if (white >= 0)
        close(white);
    if (black >= 0)
        close(black);
    Finish();
}

int CRelayGame::View(int rcvbuf) { return Connect(eventsPort, rcvbuf); }

int CRelayGame::JoinBlack()
{
    black = Connect(blackPort);
    return black;
}

void CRelayGame::Leave(int side, bool reset)
{
    // A reference, so that the -1 below lands in the member and the destructor does not close the
    // descriptor again.
    int& fd = side == SIDE_WHITE ? white : black;
    if (reset)
        Reset(fd);
    else
        close(fd);
    fd = -1;
}

int CRelayGame::Spectate(int rcvbuf, const char* from) { return Connect(watchPort, rcvbuf, from); }

int CRelayGame::ConnectClient() { return Connect(blackPort); }

bool CRelayGame::EndsWithin(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!over && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return over;
}

int CRelayGame::Finish()
{
    // A thread can be joined only once; later calls just return leaver.
    if (!finished) {
        relay.join();
        finished = true;
    }
    return leaver;
}

std::vector<std::string> CRelayGame::Lines() const
{
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

void SendAll(int fd, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // A send may take only part of the bytes. MSG_NOSIGNAL turns a vanished peer into an error
        // here instead of a SIGPIPE that ends the tests.
        const ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            throw std::runtime_error("send failed");
        done += (size_t)sent;
    }
}

Bytes ReadExactly(int fd, size_t count, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole read, so a trickle of bytes cannot extend it. On timeout, end
    // or error the result is short: 4 bytes of 10 asked for come back as 4.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Bytes got(count);
    size_t done = 0;
    while (done < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd watch = {fd, POLLIN, 0};
        if (left <= 0 || poll(&watch, 1, (int)left) <= 0)
            break;
        const ssize_t n = recv(fd, got.data() + done, count - done, 0);
        if (n <= 0)
            break;
        done += (size_t)n;
    }
    got.resize(done);
    return got;
}

// Drops whatever is still queued until the orderly end; a timeout or a reset connection gives
// false.
bool SeesEnd(int fd, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd watch = {fd, POLLIN, 0};
        if (left <= 0 || poll(&watch, 1, (int)left) <= 0)
            return false;
        unsigned char dropped[4096];
        const ssize_t n = recv(fd, dropped, sizeof dropped, 0);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
    }
}

void Reset(int fd)
{
    // Lingering on with zero seconds makes close drop unsent data and reset the connection instead
    // of ending it in order.
    const linger abort = {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fd);
}
