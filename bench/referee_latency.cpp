// The referee's added frame latency: the same exchange of move frames
// direct between two loopback ends, through a referee publishing its events
// feed to no view, through one with 16 spectators connected and through one
// with 16 views of its events feed connected (one of each never reading),
// all in one run, frame by frame in turn so that all four meet the same
// machine. The spectators and the views read in a process of their own, as
// they would on other machines: their reading does not take the measuring
// process's time.
//
// Each end writes a frame as the game programs do (type, length, payload
// in three writes) and the time is taken from the first write to the
// moment the other end has read the whole frame; the two ends take turns,
// as players do. Two rounds:
//  - ends that send at once (TCP_NODELAY), turn after turn: what the
//    referee's own relaying adds;
//  - ends that set no option, as the game programs, a pause between turns
//    as between players' moves (--pause MS): Nagle's algorithm and the
//    delayed acknowledgement then meet every frame, direct or relayed.
//
//   build/bench/referee_latency [--referee build/bin/referee] [--frames N]
//                               [--game-frames N] [--pause MS]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "referee_latency: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

int Listen()
{
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(sock, 4) != 0)
        Fail("listen");
    return sock;
}

// A port nobody listens on now, for the referee to take.
int FreePort()
{
    const int sock = Listen();
    const int port = PortOf(sock);
    close(sock);
    return port;
}

// Connects to port (from the loopback address from, when given), trying
// again while nothing listens there yet.
int Connect(int port, int rcvbuf = 0, const char* from = nullptr)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int sock = ConnectLoopbackFrom(port, from, rcvbuf);
        if (sock >= 0)
            return sock;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Fail("connect");
}

void WriteAll(int fd, const void* bytes, size_t count)
{
    const char* from = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t sent = send(fd, from, count, MSG_NOSIGNAL);
        if (sent <= 0)
            Fail("send");
        from += sent;
        count -= (size_t)sent;
    }
}

void ReadAll(int fd, void* bytes, size_t count)
{
    char* into = static_cast<char*>(bytes);
    while (count > 0) {
        const ssize_t got = recv(fd, into, count, 0);
        if (got <= 0)
            Fail("recv");
        into += got;
        count -= (size_t)got;
    }
}

// Two ends of one game, and what stands between them. Every socket is
// closed on exec, so that no referee started later holds another game's.
struct CGame {
    explicit CGame(const char* gameName) : name(gameName) {}
    const char* name;
    int white = -1;
    int black = -1;
    pid_t referee = -1;
    pid_t spectators = -1;          // the process of the spectators, if any
    pid_t views = -1;               // the process of the events feed's views, if any
    std::vector<double> latencies;  // microseconds
};

void SetEnds(CGame& game, bool noDelay)
{
    if (!noDelay)
        return;
    const int on = 1;
    setsockopt(game.white, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(game.black, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void Direct(CGame& game)
{
    const int port = Listen();
    game.black = Connect(PortOf(port));
    game.white = accept4(port, nullptr, nullptr, SOCK_CLOEXEC);
    close(port);
}

// Runs count readers of the referee's port (its spectator or events port)
// in a process of their own, and returns once they are all connected. The
// first never reads: a small receive buffer, soon full. Each connects from
// a loopback address of its own (the referee seats no more than 8
// spectators from one). The others read until the referee ends their
// connections, and the process ends then.
pid_t StartReaders(int port, int count)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        Fail("pipe");
    std::fflush(stdout);  // the child must not write what is buffered again
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork");
    if (pid > 0) {
        close(ready[1]);
        char byte;
        if (read(ready[0], &byte, 1) != 1)
            Fail("the readers did not connect");
        close(ready[0]);
        return pid;
    }
    // The games' ends are the measuring process's: held open here too, a
    // game's connections would outlive its end.
    if (ready[1] > 3)
        close_range(3, (unsigned)ready[1] - 1, 0);
    close_range((unsigned)ready[1] + 1, ~0U, 0);
    std::vector<pollfd> reading;
    for (int i = 0; i < count; ++i) {
        const std::string from = "127.0.1." + std::to_string(i + 1);
        const int sock = Connect(port, i == 0 ? 4096 : 0, from.c_str());
        if (i > 0)
            reading.push_back({sock, POLLIN, 0});
    }
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1)
        _exit(1);
    close(ready[1]);
    size_t open = reading.size();
    while (open > 0) {
        if (poll(reading.data(), reading.size(), -1) < 0 && errno != EINTR)
            _exit(1);
        for (pollfd& spectator : reading) {
            if (spectator.fd < 0 || spectator.revents == 0)
                continue;
            char dropped[4096];
            if (recv(spectator.fd, dropped, sizeof dropped, 0) <= 0) {
                close(spectator.fd);
                spectator.fd = -1;
                --open;
            }
        }
    }
    _exit(0);
}

// A referee between the game's ends, publishing its events; spectators
// and views connected to it, if any.
void ThroughReferee(CGame& game, const std::string& referee, int spectators, int views)
{
    const int serverPort = Listen();
    const int listenPort = FreePort();
    const int watchPort = FreePort();
    int eventsPort = FreePort();
    while (eventsPort == watchPort || eventsPort == listenPort)
        eventsPort = FreePort();
    std::vector<std::string> args = {referee,     std::to_string(listenPort),
                                     "127.0.0.1", std::to_string(PortOf(serverPort)),
                                     "--events",  std::to_string(eventsPort)};
    if (spectators > 0) {
        args.push_back("--watch");
        args.push_back(std::to_string(watchPort));
    }
    std::fflush(stdout);  // the child must not write what is buffered again
    game.referee = fork();
    if (game.referee == 0) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout))
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    game.white = accept4(serverPort, nullptr, nullptr, SOCK_CLOEXEC);
    close(serverPort);
    game.black = Connect(listenPort);
    if (spectators > 0)
        game.spectators = StartReaders(watchPort, spectators);
    if (views > 0)
        game.views = StartReaders(eventsPort, views);
}

// One frame from one end to the other, written as the game programs write
// one; returns microseconds until it is read whole.
double Frame(int from, int to, unsigned char a, unsigned char b)
{
    const uint32_t type = htonl(1);
    const uint32_t length = htonl(2);
    const unsigned char payload[2] = {a, b};
    unsigned char got[10];
    const Clock::time_point start = Clock::now();
    WriteAll(from, &type, 4);
    WriteAll(from, &length, 4);
    WriteAll(from, payload, 2);
    ReadAll(to, got, sizeof got);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, (size_t)(fraction * (double)values.size()));
    return values[at];
}

void End(CGame& game)
{
    close(game.white);
    close(game.black);
    if (game.referee > 0)
        waitpid(game.referee, nullptr, 0);
    // The referee has ended their connections, and so them.
    if (game.spectators > 0)
        waitpid(game.spectators, nullptr, 0);
    if (game.views > 0)
        waitpid(game.views, nullptr, 0);
}

// Plays frames in the four games, frame by frame in turn, and prints
// their figures.
void Round(const std::string& referee, bool noDelay, int frames, int pauseMs, const char* title)
{
    CGame games[4] = {CGame("direct"), CGame("referee"), CGame("referee+16"), CGame("views+16")};
    Direct(games[0]);
    ThroughReferee(games[1], referee, 0, 0);
    ThroughReferee(games[2], referee, 16, 0);
    ThroughReferee(games[3], referee, 0, 16);
    for (CGame& game : games)
        SetEnds(game, noDelay);
    // White's knight g1-f3 and back, black's g8-f6 and back, in turn; each
    // game plays its frame before the next game plays its own.
    const unsigned char plan[4][2] = {{0x06, 0x25}, {0x76, 0x55}, {0x25, 0x06}, {0x55, 0x76}};
    for (int i = 0; i < frames; ++i) {
        const unsigned char* move = plan[i % 4];
        for (CGame& game : games) {
            const bool whiteMoves = i % 2 == 0;
            game.latencies.push_back(Frame(whiteMoves ? game.white : game.black,
                                           whiteMoves ? game.black : game.white, move[0], move[1]));
        }
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    for (CGame& game : games)
        End(game);

    const double direct = Percentile(games[0].latencies, 0.5);
    std::printf("%s: %d frames, microseconds\n", title, frames);
    for (const CGame& game : games) {
        const double median = Percentile(game.latencies, 0.5);
        std::printf(
            "  %-11s median %8.1f   p90 %8.1f   p99 %8.1f   max %8.1f   added median %7.1f\n",
            game.name, median, Percentile(game.latencies, 0.9), Percentile(game.latencies, 0.99),
            *std::max_element(game.latencies.begin(), game.latencies.end()), median - direct);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string referee = "build/bin/referee";
    int frames = 4000;
    int gameFrames = 200;
    int pauseMs = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--referee")
            referee = argv[i + 1];
        else if (option == "--frames")
            frames = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--game-frames")
            gameFrames = std::max(0, std::atoi(argv[i + 1]));
        else if (option == "--pause")
            pauseMs = std::max(0, std::atoi(argv[i + 1]));
        else
            break;
    }
    if (access(referee.c_str(), X_OK) != 0)
        Fail("no referee program at " + referee + " (--referee PATH)");
    signal(SIGPIPE, SIG_IGN);
    std::printf(
        "Frame latency over loopback, direct and through the referee (its events feed\n"
        "published to no view); referee+16: 16 spectators connected, views+16: 16 views\n"
        "of the events feed connected, one of each never reading.\n");
    Round(referee, true, frames, 0, "ends sending at once (TCP_NODELAY), turn after turn");
    if (gameFrames > 0) {
        const std::string title = "ends as the game programs (no option), "
                                  + std::to_string(pauseMs) + " ms between turns";
        Round(referee, false, gameFrames, pauseMs, title.c_str());
    }
    return 0;
}
