// The ports the launcher hands out, taken in a network namespace of the
// test's own whose range of ports for the system's choice is a few ports
// wide, so that the system has no other choice than the ones that matter.
#include "programs/launcher/ports.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/socket.h"
#include "programs/launcher/child_program.h"
#include "tests/support/child_text.h"

namespace {

// The lowest port of the ranges below, in the namespace of the test's own.
constexpr int LOW = 41000;

// What body returns (or "error: " and the CLaunchError's text), run in a
// child process with a network of its own where the system chooses ports
// from LOW to LOW + width - 1; "" when no such network could be made.
std::string InOwnNetwork(int width, const std::function<std::string()>& body)
{
    return TextFromChild([&] {
        if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            _exit(3);
        {
            std::ofstream range("/proc/sys/net/ipv4/ip_local_port_range");
            range << LOW << " " << LOW + width - 1 << std::endl;
            if (!range)
                _exit(4);
        }
        try {
            return body();
        } catch (const CLaunchError& failure) {
            return "error: " + failure.message;
        }
    });
}

// With velmora server PORT, the server window's port is none of the game
// port the referee takes, the spectator port and the events port after it, wherever the
// system's choice falls; nor when the launcher finds the game port itself.
// Where the system has no other port, the launcher says so. (The system
// offers the ports of a range two by two: the ranges are two or four wide.)
TEST(Ports, TheServerWindowsPortIsNeitherTheGamePortNorTheSpectators)
{
    const struct {
        const char* name;
        int width;  // of the system's range, from LOW
        int given;  // 0: none
        bool noneLeft;
    } cases[] = {
        {"the given port and the next fill the range", 2, LOW, true},
        {"the given port is the range's last", 2, LOW + 1, false},
        {"the given port and the next two are three of four", 4, LOW + 1, false},
        {"the given port and the next two begin the range", 4, LOW, false},
        {"the given port and the next end the range", 4, LOW + 2, false},
        {"the given port and the next two take a range of three", 4, LOW + 1, false},
        {"none given, two", 2, 0, false},
        {"none given, four", 4, 0, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string got = InOwnNetwork(entry.width, [&] {
            const CServerPorts ports = ServerPorts(entry.given);
            return std::to_string(ports.game) + " " + std::to_string(ports.server);
        });
        if (got.empty())
            GTEST_SKIP() << "no network namespace of the test's own";
        if (entry.noneLeft) {
            EXPECT_EQ("error: cannot find a free TCP port", got);
            continue;
        }
        int game = 0;
        int server = 0;
        ASSERT_EQ(2, sscanf(got.c_str(), "%d %d", &game, &server)) << got;
        if (entry.given != 0) {
            EXPECT_EQ(entry.given, game);
        }
        EXPECT_NE(game, server);
        EXPECT_NE(game + 1, server);
        EXPECT_NE(game + 2, server);
        EXPECT_LE(LOW, server);
        EXPECT_GT(LOW + entry.width, server);
    }
}

// A port to avoid is never handed out, nor, for a port whose next ones must
// be free as well, one whose next ones include one to avoid: the system's other ports
// are taken instead, or none is when it has no other.
TEST(Ports, APortToAvoidIsNeverHandedOut)
{
    const struct {
        const char* name;
        int run;
        std::vector<int> avoid;    // from LOW
        std::vector<int> allowed;  // from LOW; none: no port can be had
    } cases[] = {
        {"one avoided", 1, {1}, {0, 2, 3}},
        {"three avoided", 1, {0, 1, 3}, {2}},
        {"all avoided", 1, {0, 1, 2, 3}, {}},
        {"with its next, one avoided", 2, {1}, {2, 3}},
        {"with its next, the last's next avoided", 2, {0, 2, 4}, {}},
        {"with its next, two avoided", 2, {0, 3}, {1}},
        {"with its next two, the second avoided", 3, {2}, {3}},
        {"with its next two, each one's third avoided", 3, {2, 5}, {}},
        {"with its next two, the one run left", 3, {0, 4}, {1}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string got = InOwnNetwork(4, [&] {
            std::vector<int> avoid;
            for (int offset : entry.avoid)
                avoid.push_back(LOW + offset);
            return std::to_string(FreePort(entry.run, avoid) - LOW);
        });
        if (got.empty())
            GTEST_SKIP() << "no network namespace of the test's own";
        if (entry.allowed.empty()) {
            EXPECT_EQ("error: cannot find a free TCP port", got);
            continue;
        }
        bool allowed = false;
        for (int offset : entry.allowed)
            allowed = allowed || got == std::to_string(offset);
        EXPECT_TRUE(allowed) << "LOW+" << got;
    }
}

// A given game port is refused before anything starts when it, or one of
// the two after it, is in use.
TEST(Ports, AGivenPortInUseIsRefusedAtOnce)
{
    for (int taken : {0, 1, 2}) {
        SCOPED_TRACE(taken);
        const std::string got = InOwnNetwork(8, [&] {
            CSocket holder = CSocket::Tcp();
            if (!holder.Bind(LOW + taken))
                return std::string("cannot bind");
            ServerPorts(LOW);
            return std::string("accepted");
        });
        if (got.empty())
            GTEST_SKIP() << "no network namespace of the test's own";
        EXPECT_EQ(0u, got.find("error: port " + std::to_string(LOW + taken)
                               + " is in use on this machine ("))
            << got;
    }
}

}  // namespace
