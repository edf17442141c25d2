/*
 * Checks how CTimeControl reads a "minutes+seconds" text and writes it back. One table holds texts
 * that Parse must accept, with the milliseconds, the tag and the shortest text expected from each;
 * another holds texts for which it must return no value. Each table feeds a parameterized suite,
 * so every row runs as a test of its own. A last loop goes the other way: it builds controls from
 * numbers, writes them and parses the result.
 */
#include "game/time_control.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The base is written in minutes but the tag in seconds: "2.95+1" is 2.95 * 60 = 177 s, so baseMs
// is 177000 and pgnTag "177+1".
struct CAccepted {
    const char* text;
    int64_t baseMs;
    int64_t incrementMs;
    const char* pgnTag;
    const char* written;  // Text(): the fewest digits
};

const CAccepted ACCEPTED[] = {
    {"3+2", 180000, 2000, "180+2", "3+2"},
    {"15+10", 900000, 10000, "900+10", "15+10"},
    {"1+0", 60000, 0, "60+0", "1+0"},
    {"0.5+0", 30000, 0, "30+0", "0.5+0"},
    {"0.1+0", 6000, 0, "6+0", "0.1+0"},
    {"0.05+0", 3000, 0, "3+0", "0.05+0"},  // the shortest time BASE can write
    {"0.25+10", 15000, 10000, "15+10", "0.25+10"},
    {"1.75+3", 105000, 3000, "105+3", "1.75+3"},
    {"2.95+1", 177000, 1000, "177+1", "2.95+1"},
    {"0.50+0", 30000, 0, "30+0", "0.5+0"},  // a trailing zero
    {"10.0+5", 600000, 5000, "600+5", "10+5"},
    {"05+03", 300000, 3000, "300+3", "5+3"},                      // leading zeros
    {"1440+3600", 86400000, 3600000, "86400+3600", "1440+3600"},  // both at their most
    {"1439.95+0", 86397000, 0, "86397+0", "1439.95+0"},
};

class TimeControlAccepts : public testing::TestWithParam<CAccepted> {};

TEST_P(TimeControlAccepts, ReadsBothPartsAndWritesThemBack)
{
    const CAccepted& c = GetParam();
    const std::optional<CTimeControl> control = CTimeControl::Parse(c.text);
    // Ends the test here on a refusal, as the lines below read through the optional.
    ASSERT_TRUE(control.has_value());
    EXPECT_EQ(control->BaseMs(), c.baseMs);
    EXPECT_EQ(control->IncrementMs(), c.incrementMs);
    EXPECT_EQ(control->PgnTag(), c.pgnTag);
    EXPECT_EQ(control->Text(), c.written);
}

INSTANTIATE_TEST_SUITE_P(Texts, TimeControlAccepts, testing::ValuesIn(ACCEPTED));

struct CRefused {
    const char* why;
    // A std::string and not a char pointer, so that a row can hold a NUL: the row built with
    // length 4 keeps all four characters, where a pointer would end the text at "5".
    std::string text;
};

const CRefused REFUSED[] = {
    {"empty", ""},
    {"a plus alone", "+"},
    {"no increment part", "5"},
    {"an empty increment", "5+"},
    {"an empty base", "+3"},
    {"a third part", "5+3+1"},
    {"two pluses", "5++3"},
    {"a minus on the base", "-5+3"},
    {"a plus on the base", "+5+3"},
    {"a minus on the increment", "5+-3"},
    {"a blank before", " 5+3"},
    {"a blank after", "5+3 "},
    {"a line end after", "5+3\n"},
    {"a blank inside", "5 +3"},
    {"a blank after the plus", "5+ 3"},
    {"an exponent in the base", "1e1+0"},
    {"an exponent in the increment", "5+1e1"},
    {"hexadecimal", "0x5+0"},
    {"a decimal comma", "0,5+0"},
    {"no time at all", "0+5"},
    {"no time with decimals", "0.00+5"},
    {"no digit before the point", ".5+0"},
    {"no digit after the point", "5.+0"},
    {"two points", "0.5.0+0"},
    {"three decimals", "0.125+0"},
    {"three decimals, trailing zero", "0.500+0"},
    {"three decimals making whole seconds", "0.050+0"},
    {"not whole seconds (0.6 s)", "0.01+0"},
    {"not whole seconds (19.8 s)", "0.33+0"},
    {"a decimal increment", "5+0.5"},
    {"minutes and seconds", "5:00+0"},
    {"over a day", "1441+0"},
    {"over a day by 3 s", "1440.05+0"},
    {"an increment over an hour", "5+3601"},
    {"a base past any integer", "99999999999999999999+0"},
    {"an increment past any integer", "5+99999999999999999999"},
    {"a base past an int", "4294967296+0"},
    {"a NUL inside", std::string("5\0+3", 4)},
    {"a NUL after", std::string("5+3\0", 4)},
    {"a digit of another script", "\xef\xbc\x95+3"},  // fullwidth 5
};

class TimeControlRefuses : public testing::TestWithParam<CRefused> {};

TEST_P(TimeControlRefuses, AnyOtherText)
{
    EXPECT_FALSE(CTimeControl::Parse(GetParam().text).has_value()) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(Texts, TimeControlRefuses, testing::ValuesIn(REFUSED));

// Every base the text can write, and every number of whole minutes, reads
// back from its own text and tag as the same time control.
TEST(TimeControl, EveryBaseReadsBackFromItsText)
{
    // Two decimals of a minute give steps of 0.6 s, and whole seconds among them come every 3 s
    // (0.05 min), hence the step. The increment runs through 0 to 6: 15 s gives 15 % 7 = 1, the
    // text "0.25+1" and the tag "15+1".
    for (int seconds = 3; seconds <= CTimeControl::MAX_BASE_SECONDS; seconds += 3) {
        const CTimeControl control(seconds, seconds % 7);
        const std::optional<CTimeControl> read = CTimeControl::Parse(control.Text());
        ASSERT_TRUE(read.has_value()) << control.Text();
        EXPECT_EQ(*read, control) << control.Text();
        EXPECT_EQ(control.PgnTag(), std::to_string(seconds) + "+" + std::to_string(seconds % 7));
    }
}

}  // namespace
