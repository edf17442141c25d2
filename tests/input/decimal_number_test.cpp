#include "input/decimal_number.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ReadDecimal, OnlyAsciiDigitsWithinTheCallersRange)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        long low;
        long high;
        bool ok;
        long value;
    } cases[] = {
        {"0", 0, 10, true, 0},
        {"10", 0, 10, true, 10},
        {"007", 1, 10, true, 7},
        {"11", 0, 10, false, 0},
        {"0", 1, 10, false, 0},
        {"", 0, 10, false, 0},
        // Whatever strtol would skip or stop at is refused here.
        {" 5", 0, 10, false, 0},
        {"\t5", 0, 10, false, 0},
        {"\n5", 0, 10, false, 0},
        {"5 ", 0, 10, false, 0},
        {"5\n", 0, 10, false, 0},
        {"+5", 0, 10, false, 0},
        {"-5", -10, 10, false, 0},
        {"-0", 0, 10, false, 0},
        {"0x5", 0, 10, false, 0},
        {"5\0zz"s, 0, 10, false, 0},
        {"\0"s, 0, 10, false, 0},
        {"\xd9\xa5", 0, 10, false, 0},  // a digit, but not an ASCII one
        // The largest number a long holds, and one past it.
        {std::to_string(LONG_MAX), 0, LONG_MAX, true, LONG_MAX},
        {"9223372036854775808", 0, LONG_MAX, false, 0},
        {"99999999999999999999999", 0, LONG_MAX, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        long value = -7;
        EXPECT_EQ(ReadDecimal(c.text, c.low, c.high, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -7);
    }
}

}  // namespace
