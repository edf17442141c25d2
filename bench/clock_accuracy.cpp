// How closely the referee's clock keeps each side's time: the relay of the
// referee (its own code, on a thread of this process, on the monotonic
// source) between two loopback ends that play N moves (200), each end
// thinking a random 0 to 8 ms before it answers. Each end measures its own
// time, from the moment it has read the other's frame whole to the moment
// it writes its own; the referee's charge for each move (the mover's time
// left before it less after it, in microseconds) is compared with that.
// The difference holds the loopback's passage both ways, which the referee
// rightly charges (its moments are those the frames pass it), and which
// adds up over a game: that sum is printed too.
//
// Then a flag: in a 3-second game white moves at once and black never
// does; the moment the referee announces black's flag is compared with 3 s
// after black read white's move.
//
//   build/bench/clock_accuracy [--moves N]
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/loopback.h"
#include "game/monotonic_time_source.h"
#include "net/frame_format.h"
#include "net/frame_writer.h"
#include "notation/uci_move.h"
#include "game/flag_fall.h"
#include "programs/referee/announcer.h"
#include "programs/referee/judge.h"
#include "programs/referee/relay.h"
#include "programs/referee/relayed_clock.h"
#include "programs/referee/sockets.h"
#include "programs/referee/views.h"

namespace {

using std::chrono::microseconds;

// Keeps the times left the judge gives each move, and when each flag fell.
class CTimingKeeper : public CMoveKeeper {
public:
    explicit CTimingKeeper(const CTimeSource& timeSource) : source(timeSource) {}

    // The mover's time left once its move came, in microseconds (it stands
    // still until the move is forwarded), and the figure in milliseconds.
    CPlayedMove Play(const CMove&, int, int side, const std::optional<CTimesLeft>& times) override
    {
        std::lock_guard<std::mutex> lock(guard);
        left.push_back(clock->Clock().Left(side, source.Now()));
        leftMs.push_back(times->Of(side));
        return {};
    }
    CEnding FlagFell(int side) override
    {
        std::lock_guard<std::mutex> lock(guard);
        flagAt = source.Now();
        flagged = side;
        return FlagFallEnding({side, false});
    }
    std::vector<Moment> Left()
    {
        std::lock_guard<std::mutex> lock(guard);
        return left;
    }

    const CTimeSource& source;
    const CRelayedClock* clock = nullptr;
    std::mutex guard;
    std::vector<Moment> left;
    std::vector<int64_t> leftMs;
    std::atomic<int> flagged{COLOUR_NONE};
    Moment flagAt{0};
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "clock_accuracy: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

void NoDelay(int sock)
{
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void SendAll(int sock, const std::vector<unsigned char>& bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t sent = send(sock, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent <= 0)
            Fail("send");
        at += (size_t)sent;
    }
}

void ReadAll(int sock, size_t count)
{
    unsigned char buffer[64];
    for (size_t got = 0; got < count;) {
        const ssize_t read = recv(sock, buffer, std::min(sizeof buffer, count - got), 0);
        if (read <= 0)
            Fail("recv");
        got += (size_t)read;
    }
}

// A referee's relay with the clock of control, on a thread, between white
// (connected at once) and black (connected by Join).
class CTimedRelay {
public:
    explicit CTimedRelay(const char* control)
        : keeper(monotonic), clock(*CTimeControl::Parse(control), monotonic), judge(keeper, &clock)
    {
        keeper.clock = &clock;
        CSocket serverPort(ListenOn(0));
        std::string address;
        CSocket referee(ConnectTo("127.0.0.1", PortOf(serverPort.Get()), address));
        pollfd waiting = {serverPort.Get(), POLLIN, 0};
        poll(&waiting, 1, 5000);
        white = accept(serverPort.Get(), nullptr, nullptr);
        NoDelay(white);
        CSocket clientPort(ListenOn(0));
        blackPort = PortOf(clientPort.Get());
        const int server = referee.Release(), listening = clientPort.Release();
        thread = std::thread([this, server, listening] {
            std::ostringstream lines;
            CViews noViews(-1);
            CAnnouncer announcer(lines, noViews);
            CRelay relay(server, listening, -1, judge, announcer);
            relay.Run();
        });
    }
    ~CTimedRelay()
    {
        close(white);
        if (black >= 0)
            close(black);
        thread.join();
    }
    // Black connects; returns the moment it did.
    Moment Join()
    {
        black = ConnectLoopback(blackPort);
        const Moment at = monotonic.Now();
        if (black < 0)
            Fail("connect");
        NoDelay(black);
        return at;
    }

    CMonotonicTimeSource monotonic;
    CTimingKeeper keeper;
    CRelayedClock clock;
    CJudge judge;
    int white = -1, black = -1, blackPort = 0;
    std::thread thread;
};

CMove Uci(const char* text)
{
    CUciMove m;
    ParseUciMove(text, m);
    return m.move;
}

double Ms(Moment m) { return (double)m.count() / 1000.0; }

}  // namespace

int main(int argc, char** argv)
{
    int moves = 200;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--moves")
            moves = std::atoi(argv[i + 1]);
    std::mt19937 random(27);
    std::uniform_int_distribution<int> thinking(0, 8000);  // microseconds
    // Knights out and back, again and again: the clock judges no move.
    const char* const shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};

    {
        CTimedRelay game("10+0");
        Moment since = game.Join();   // white's time runs from black's join
        std::vector<Moment> thought;  // each move's, as its end measured it
        for (int ply = 0; ply < moves; ++ply) {
            const int side = ply % 2 == 0 ? COLOUR_WHITE : COLOUR_BLACK;
            const int mover = side == COLOUR_WHITE ? game.white : game.black;
            const int other = side == COLOUR_WHITE ? game.black : game.white;
            std::this_thread::sleep_for(microseconds(thinking(random)));
            const auto frame = MoveFrame(Uci(shuffle[ply % 4]));
            const std::vector<unsigned char> bytes(frame.begin(), frame.end());
            thought.push_back(game.monotonic.Now() - since);
            SendAll(mover, bytes);
            ReadAll(other, bytes.size());
            since = game.monotonic.Now();
        }
        // The last figures come once the judge has read the last frame.
        std::vector<Moment> left;
        for (int wait = 0; wait < 1000 && (left = game.keeper.Left()).size() < (size_t)moves;
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (left.size() < (size_t)moves)
            Fail("the referee's figures");
        // White's first move is timed from the referee's accepting black,
        // which its end cannot see: the comparison starts at black's.
        Moment before[2] = {left[0], Moment(std::chrono::minutes(10))};
        Moment measured[2] = {Moment(0), Moment(0)};
        double most = 0, sum = 0;
        for (int ply = 1; ply < moves; ++ply) {
            const int side = ply % 2;
            const Moment charged = before[side] - left[ply];
            before[side] = left[ply];
            measured[side] += thought[ply];
            const double error = Ms(charged - thought[ply]);
            most = std::max(most, std::fabs(error));
            sum += std::fabs(error);
        }
        const Moment drift =
            (Moment(std::chrono::minutes(10)) - left[moves - 1]) - measured[(moves - 1) % 2];
        std::printf(
            "clock error over %d moves, the referee's charge for each move against its "
            "end's own measure: mean %.3f ms, largest %.3f ms\n",
            moves - 1, sum / (moves - 1), most);
        std::printf(
            "over the game, one side's time charged beyond its end's measure (the "
            "loopback's passages both ways): %.3f ms in %d moves\n",
            Ms(drift), moves / 2);
    }
    {
        // White moves at once; black's time runs from the moment the
        // referee forwards it, a loopback passage before black reads it.
        CTimedRelay game("0.05+0");
        game.Join();
        const auto frame = MoveFrame(Uci("e2e4"));
        const std::vector<unsigned char> bytes(frame.begin(), frame.end());
        SendAll(game.white, bytes);
        ReadAll(game.black, bytes.size());
        const Moment read = game.monotonic.Now();
        for (int wait = 0; wait < 10000 && game.keeper.flagged == COLOUR_NONE; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (game.keeper.flagged != COLOUR_BLACK)
            Fail("black's flag");
        std::lock_guard<std::mutex> lock(game.keeper.guard);
        std::printf(
            "flag fall announced %.3f ms after the flag moment (3 s after black read "
            "white's move)\n",
            Ms(game.keeper.flagAt - read) - 3000.0);
    }
    return 0;
}
