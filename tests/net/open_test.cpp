#include "net/client_stream.h"
#include "net/server_stream.h"

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fixtures/loopback.h"
#include "tests/net/net_test_util.h"

namespace {

// A TCP socket bound to an ephemeral port on every interface (listening or
// not), closed when the test ends: while it lives, nobody else gets the port.
struct BoundPort {
    explicit BoundPort(bool listening)
    {
        fd = BoundSocket(INADDR_ANY, listening);
        EXPECT_GE(fd, 0);
        port = PortOf(fd);
    }
    ~BoundPort() { close(fd); }
    int fd;
    int port;
};

int FreePort()
{
    BoundPort probe(false);
    return probe.port;
}

TEST(ServerOpen, BindFailureShowsTheWholePortNumber)
{
    BoundPort taken(false);
    for (int port : {taken.port, taken.port + 65536}) {
        CServerStream server(port);
        EXPECT_EQ("Unable to bind to port " + std::to_string(port) + ": Address already in use",
                  FailureOf([&] { server.Open(); }));
        EXPECT_EQ(-1, server.sock);
    }
}

TEST(ClientOpen, FailureTexts)
{
    BoundPort silent(false);  // bound, never listening: connections are refused
    CClientStream refused(silent.port, "127.0.0.1");
    EXPECT_EQ("Unable to connect :Connection refused", FailureOf([&] { refused.Open(); }));

    CClientStream unknown(silent.port, "no-such-host.invalid");
    EXPECT_EQ("Unable to resolve no-such-host.invalid.", FailureOf([&] { unknown.Open(); }));
    EXPECT_EQ(-1, unknown.sock);  // no socket made
}

TEST(ClientOpen, ConnectsToTheLowSixteenBitsOfThePort)
{
    BoundPort listener(true);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        CClientStream client(listener.port + 65536, host);
        ASSERT_NO_THROW(client.Open());
        EXPECT_EQ("127.0.0.1", client.peer);
        const int accepted = accept(listener.fd, nullptr, nullptr);
        ASSERT_GE(accepted, 0);
        const unsigned char move[2] = {0x01, 0x22};
        client << CNetMessage(MSG_MOVE, 2, move);
        EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2, 0x01, 0x22}),
                  ReadRaw(accepted, 10));
        close(accepted);
    }
}

// A server and a client connected over loopback. The server binds a port
// found free a moment earlier; another test may take it first, so retry.
struct Connection {
    Connection()
    {
        for (int attempt = 0; attempt < 20 && !client; ++attempt)
            TryPort(FreePort());
    }

    void TryPort(int port)
    {
        auto candidate = std::make_unique<CServerStream>(port);
        std::string serverFailure;
        bool serverDone = false;
        std::thread opening([&] {
            try {
                candidate->Open();
            } catch (const CNetworkException& error) {
                serverFailure = error.message;
            }
            serverDone = true;
        });
        std::unique_ptr<CClientStream> connected;
        for (int i = 0; i < 500 && !connected; ++i) {
            auto attemptStream = std::make_unique<CClientStream>(port, "127.0.0.1");
            try {
                attemptStream->Open();
                connected = std::move(attemptStream);
            } catch (const CNetworkException&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!connected) {
            // The server may still wait in accept: wake it with one connection.
            CClientStream waker(port, "127.0.0.1");
            try {
                waker.Open();
            } catch (const CNetworkException&) {
            }
            opening.join();
            return;
        }
        opening.join();
        if (!serverFailure.empty())
            return;  // someone else's server answered; try another port
        server = std::move(candidate);
        client = std::move(connected);
    }

    std::unique_ptr<CServerStream> server;
    std::unique_ptr<CClientStream> client;
};

TEST(ServerOpen, AcceptsOnePeerAndFramesFlowBothWays)
{
    Connection link;
    ASSERT_TRUE(link.client) << "no loopback connection made";
    EXPECT_EQ("127.0.0.1", link.server->peer);
    EXPECT_EQ(-1, link.server->listenSock);  // closed once the peer is accepted

    const unsigned char move[2] = {0x04, 0x24};
    const unsigned char kind[4] = {0, 0, 0, 3};
    *link.client << CNetMessage(MSG_MOVE, 2, move);
    *link.server << CNetMessage(MSG_PROMOTION, 4, kind);
    CNetMessage atServer;
    CNetMessage atClient;
    *link.server >> atServer;
    *link.client >> atClient;
    EXPECT_EQ(1u, atServer.GetType());
    EXPECT_EQ((std::vector<unsigned char>{0x04, 0x24}), Payload(atServer));
    EXPECT_EQ(2u, atClient.GetType());
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 3}), Payload(atClient));

    link.client.reset();  // the peer leaves
    EXPECT_EQ("Connection lost.", FailureOf([&] { *link.server >> atServer; }));
    // Sending to the departed peer raises (the first send may still be taken
    // by the kernel before the reset arrives); the process survives.
    const std::string failure = FailureOf([&] {
        for (int i = 0; i < 1000; ++i)
            *link.server << CNetMessage(MSG_MOVE, 2, move);
    });
    EXPECT_EQ(0u, failure.find("Unable to send correctly: ")) << failure;
}

// Both ends fail to make a socket when no descriptor is left: tried in a
// child process whose descriptor limit is lowered to the descriptors in use.
TEST(Open, SocketCreationFailure)
{
    int result[2];
    ASSERT_EQ(0, pipe(result));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each end fails once while descriptors are left, so that UBSan has
        // checked these objects' types before it can no longer make the pipe
        // its first check of a type needs.
        BoundPort taken(false);  // bound, not listening: bind and connect fail
        CServerStream server(taken.port);
        CClientStream client(taken.port, "127.0.0.1");
        FailureOf([&] { server.Open(); });
        FailureOf([&] { client.Open(); });
        const int lowestFree = dup(0);
        close(lowestFree);
        const rlimit limit = {(rlim_t)lowestFree, (rlim_t)lowestFree};
        setrlimit(RLIMIT_NOFILE, &limit);
        std::string texts = FailureOf([&] { server.Open(); }) + "\n";
        texts += FailureOf([&] { client.Open(); }) + "\n";
        if (write(result[1], texts.data(), texts.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(result[1]);
    const std::string texts = ReadToEnd(result[0]);
    close(result[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(
        "Unable to create a socket: Too many open files\n"
        "Unable to create a socket: Too many open files\n",
        texts);
}

}  // namespace
