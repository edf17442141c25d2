#include "input/decimal_number.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ReadDecimal, ReadsAsciiDigitsWithinTheCallersRange)
{
    const struct {
        std::string text;
        long low;
        long high;
        long value;
    } cases[] = {
        {"0", 0, 10, 0},
        {"10", 0, 10, 10},
        {"007", 1, 10, 7},
        {std::to_string(LONG_MAX), 0, LONG_MAX, LONG_MAX},  // the largest number a long holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        long value = -7;
        EXPECT_TRUE(ReadDecimal(c.text, c.low, c.high, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(ReadDecimal, RefusesAnythingElseLeavingTheValue)
{
    using namespace std::string_literals;
    struct Refused {
        std::string text;
        long low;
        long high;
    };
    std::vector<Refused> cases = {
        {"11", 0, 10},
        {"0", 1, 10},
        {"-5", -10, 10},
        // One past the largest number a long holds, and far past it.
        {"9223372036854775808", 0, LONG_MAX},
        {"99999999999999999999999", 0, LONG_MAX},
    };
    // Whatever strtol would skip or stop at is refused here, in the range
    // 0 to 10; the last one is a digit, but not an ASCII one.
    for (const std::string& text : {""s, " 5"s, "\t5"s, "\n5"s, "5 "s, "5\n"s, "+5"s, "-0"s, "0x5"s,
                                    "5\0zz"s, "\0"s, "\xd9\xa5"s})
        cases.push_back({text, 0, 10});
    for (const Refused& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        long value = -7;
        EXPECT_FALSE(ReadDecimal(c.text, c.low, c.high, value));
        EXPECT_EQ(value, -7);
    }
}

TEST(ReadDecimalInt, ReadsIntoAnIntWithinTheRange)
{
    int value = -7;
    EXPECT_TRUE(ReadDecimalInt("65535", 1, 65535, value));
    EXPECT_EQ(65535, value);
    value = -7;
    for (const char* text : {"65536", "0", "4294967296", "x"})
        EXPECT_FALSE(ReadDecimalInt(text, 1, 65535, value)) << text;
    EXPECT_EQ(-7, value);
}

}  // namespace
