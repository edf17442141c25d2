/*
 * Checks how a remaining time in milliseconds is written, both as a PGN clock comment and as a
 * clock's face. One table feeds a parameterised test that compares the two texts of each row. Its
 * rows stand on either side of the points where a text changes form, and at both ends of the
 * 64-bit range.
 */
#include "game/clock_text.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The comment is h:mm:ss at any length; the face shows tenths below ten seconds (9999 gives
// 0:09.9, 10000 gives 0:10) and hours only from 3600000 up. Hours do not wrap at a day, so
// 90003000 gives 25:00:03, and a negative time reads as zero.
struct CTimeText {
    int64_t leftMs;
    const char* comment;
    const char* face;
};

// Every figure truncated.
const CTimeText TEXTS[] = {
    {0, "[%clk 0:00:00]", "0:00.0"},
    {99, "[%clk 0:00:00]", "0:00.0"},
    {999, "[%clk 0:00:00]", "0:00.9"},
    {1000, "[%clk 0:00:01]", "0:01.0"},
    {9999, "[%clk 0:00:09]", "0:09.9"},
    {10000, "[%clk 0:00:10]", "0:10"},
    {59999, "[%clk 0:00:59]", "0:59"},
    {60000, "[%clk 0:01:00]", "1:00"},
    {297000, "[%clk 0:04:57]", "4:57"},
    {297999, "[%clk 0:04:57]", "4:57"},
    {3599999, "[%clk 0:59:59]", "59:59"},
    {3600000, "[%clk 1:00:00]", "1:00:00"},
    {5409000, "[%clk 1:30:09]", "1:30:09"},
    {90003000, "[%clk 25:00:03]", "25:00:03"},
    {-1, "[%clk 0:00:00]", "0:00.0"},
    {std::numeric_limits<int64_t>::min(), "[%clk 0:00:00]", "0:00.0"},
    {std::numeric_limits<int64_t>::max(), "[%clk 2562047788015:12:55]", "2562047788015:12:55"},
};

class ClockText : public testing::TestWithParam<CTimeText> {};

TEST_P(ClockText, CommentAndFace)
{
    EXPECT_EQ(ClockComment(GetParam().leftMs), GetParam().comment);
    EXPECT_EQ(ClockFace(GetParam().leftMs), GetParam().face);
}

INSTANTIATE_TEST_SUITE_P(Times, ClockText, testing::ValuesIn(TEXTS));

}  // namespace
