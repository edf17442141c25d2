/*
 * Runs ReadPort on one text per row and checks both its verdict and the port it leaves behind.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "programs/startup.h"

namespace {

TEST(ReadPort, AcceptsOnlyAWholeDecimalNumber)
{
    struct Case {
        const char* input;
        bool ok;
        int port;
    };
    // Size alone does not decide: 65537 has 1 in its low 16 bits and passes, while 2147418112
    // (0x7fff0000) has 0 there and is refused.
    const Case cases[] = {
        {"4000\n", true, 4000},
        {"  \n 65535 trailing", true, 65535},
        {"65537\n", true, 65537},
        {"-1\n", true, -1},
        {"-65535\n", true, -65535},
        {"+80", true, 80},
        {"4000x\n", false, 0},
        {"2147483648\n", false, 0},
        {"abc\n", false, 0},
        {"12 34", true, 12},
        {"99999999999999999999\n", false, 0},
        {"", false, 0},
        {" \n\n", false, 0},
        // Low 16 bits 0: the socket would get a port of the system's choice.
        {"0", false, 0},
        {"-0", false, 0},
        {"65536\n", false, 0},
        {"-65536\n", false, 0},
        {"2147418112\n", false, 0},
        {"-2147483648\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        // No row expects -7, so a refused input is seen to leave port untouched.
        int port = -7;
        EXPECT_EQ(ReadPort(in, port), c.ok);
        EXPECT_EQ(port, c.ok ? c.port : -7);
    }
}

}  // namespace
