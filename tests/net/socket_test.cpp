// The socket module: one owner per descriptor, the address-reuse choice
// of a listening socket, and the failures its callers see.
#include "net/socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <type_traits>

#include <gtest/gtest.h>

#include "fixtures/loopback.h"
#include "net/net_exception.h"
#include "net/server_stream.h"
#include "tests/net/net_test_util.h"

static_assert(!std::is_copy_constructible<CSocket>::value
              && !std::is_copy_assignable<CSocket>::value);
static_assert(std::is_nothrow_move_constructible<CSocket>::value
              && std::is_nothrow_move_assignable<CSocket>::value);

namespace {

bool IsOpenDescriptor(int fd) { return fcntl(fd, F_GETFD) >= 0; }

bool ClosedOnExec(int fd) { return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

TEST(Socket, OneOwnerClosesTheDescriptorOnce)
{
    CSocket first = CSocket::Tcp();
    ASSERT_TRUE(first.IsOpen());
    const int fd = first.Get();
    CSocket second(std::move(first));
    EXPECT_FALSE(first.IsOpen());  // NOLINT: a moved-from socket is empty
    EXPECT_EQ(fd, second.Get());

    CSocket third = CSocket::Tcp();
    const int replaced = third.Get();
    third = std::move(second);  // the descriptor third held is closed
    EXPECT_FALSE(IsOpenDescriptor(replaced));
    EXPECT_EQ(fd, third.Get());
    third = std::move(third);  // onto itself: still held
    EXPECT_TRUE(IsOpenDescriptor(fd));
    {
        CSocket last(third.Release());
    }
    EXPECT_FALSE(IsOpenDescriptor(fd));
    EXPECT_FALSE(third.IsOpen());
}

// Plays a connection on a port that listening was taken on, the listening
// side closing first (its port then waits in TIME-WAIT); returns the port.
int PortAfterAGame(CSocket listening)
{
    const int port = listening.LocalPort();
    const int client = ConnectLoopback(port);
    EXPECT_GE(client, 0);
    std::string address;
    CSocket accepted = listening.Accept(address);
    EXPECT_EQ("127.0.0.1", address);
    listening.Close();
    accepted.Close();
    unsigned char byte;
    EXPECT_EQ(0, read(client, &byte, 1));  // the end is seen, then answered
    close(client);
    return port;
}

// The port of the game server's (CServerStream's) listening socket after
// a game on it.
int PortAfterAServerGame()
{
    const int port = CSocket::Listen(0, 1, AddressReuse::kNo).LocalPort();  // free now
    CServerStream server(port);
    std::string failure;
    std::thread opening([&] {
        try {
            server.Open();
        } catch (const CNetworkException& error) {
            failure = error.message;
        }
    });
    int client = -1;
    for (int attempt = 0; attempt < 500 && client < 0; ++attempt) {
        client = ConnectLoopback(port);
        if (client < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    opening.join();
    EXPECT_EQ("", failure);
    close(server.sock);
    server.sock = -1;
    unsigned char byte;
    EXPECT_EQ(0, read(client, &byte, 1));
    close(client);
    return port;
}

// A port can be listened on again right after a game only when both the
// socket of that game and the new one allow it; the game server's never
// does, so its port stays taken for a while, even for the referee.
TEST(Socket, AddressReuseIsTheListenersChoice)
{
    const struct {
        const char* name;
        std::function<int()> game;  // plays a game, returns its port
        AddressReuse again;
        bool taken;
    } cases[] = {
        {"reused by a reusing socket",
         [] { return PortAfterAGame(CSocket::Listen(0, 4, AddressReuse::kYes)); },
         AddressReuse::kYes, false},
        {"reused by a socket that does not reuse",
         [] { return PortAfterAGame(CSocket::Listen(0, 4, AddressReuse::kYes)); },
         AddressReuse::kNo, true},
        {"not reused, by a reusing socket",
         [] { return PortAfterAGame(CSocket::Listen(0, 4, AddressReuse::kNo)); },
         AddressReuse::kYes, true},
        {"the game server's, by a reusing socket", PortAfterAServerGame, AddressReuse::kYes, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const int port = entry.game();
        const std::string failure = [&] {
            try {
                CSocket::Listen(port, 1, entry.again);
            } catch (const CNetworkException& error) {
                return error.message;
            }
            return std::string();
        }();
        EXPECT_EQ(entry.taken ? "Unable to bind to port " + std::to_string(port)
                                    + ": Address already in use"
                              : "",
                  failure);
    }
}

TEST(Socket, EverySocketMadeIsClosedOnExec)
{
    CSocket listening = CSocket::Listen(0, 1, AddressReuse::kNo);
    std::string address;
    CSocket connected = CSocket::Connect("127.0.0.1", listening.LocalPort(), address);
    EXPECT_EQ("127.0.0.1", address);
    CSocket accepted = listening.Accept(address);
    for (const CSocket* sock : {&listening, &connected, &accepted})
        EXPECT_TRUE(ClosedOnExec(sock->Get()));
}

TEST(Socket, AcceptingWhereNothingWaits)
{
    CSocket listening = CSocket::Listen(0, 1, AddressReuse::kNo);
    listening.MakeNonBlocking();
    std::string address = "unchanged";
    EXPECT_FALSE(listening.AcceptWaiting(address).IsOpen());
    EXPECT_EQ("unchanged", address);
    EXPECT_EQ("Unable to accept connection: Resource temporarily unavailable",
              FailureOf([&] { listening.Accept(address); }));

    CSocket never = CSocket::Tcp();  // not listening
    EXPECT_EQ("Unable to accept connection: Invalid argument",
              FailureOf([&] { never.AcceptWaiting(address); }));
    EXPECT_EQ(0, never.LocalPort());
    CSocket none;
    EXPECT_EQ("Unable to set up a socket: Bad file descriptor",
              FailureOf([&] { none.MakeNonBlocking(); }));
}

}  // namespace
