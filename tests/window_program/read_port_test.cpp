#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "input/bounded_word.h"
#include "window_program/startup.h"

namespace {

TEST(ReadPort, AcceptsOnlyAWholeDecimalNumber)
{
    struct Case {
        const char* input;
        bool ok;
        int port;
    };
    const Case cases[] = {
        {"4000\n", true, 4000},
        {"  \n 65535 trailing", true, 65535},
        {"65537\n", true, 65537},
        // Digits only: no sign, nothing after a NUL.
        {"-1\n", false, 0},
        {"-65535\n", false, 0},
        {"+80", false, 0},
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
        int port = -7;
        EXPECT_EQ(ReadPort(in, port), c.ok);
        EXPECT_EQ(port, c.ok ? c.port : -7);
    }
}

TEST(ReadPort, AWordIsAllItsBytesAndNoMoreThanTheLimit)
{
    using namespace std::string_literals;
    const std::string zeros(MAX_WORD_BYTES - 2, '0');
    const struct {
        std::string input;
        bool ok;
        int port;
    } cases[] = {
        {"23456\0zz\n"s, false, 0},       {"23456\0\n"s, false, 0}, {"\t23456\n", true, 23456},
        {zeros + "80\n", true, 80},        // exactly the limit: leading zeros are digits
        {zeros + "080\n", false, 0},       // one byte over it
        {zeros + "080 4000\n", false, 0},  // the over-long word, not the next one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.size());
        std::istringstream in(c.input);
        int port = -7;
        EXPECT_EQ(ReadPort(in, port), c.ok);
        EXPECT_EQ(port, c.ok ? c.port : -7);
    }
}

}  // namespace
