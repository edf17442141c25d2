/*
 * Drives COptionValues over small made-up command lines. Two helpers build the line, start at the
 * option's index and pack the result, the value, the error and the final index into one record, so
 * that the tests can compare all of them. The starting values are ones no successful case
 * produces, which makes an untouched value visible.
 */
#include "input/option_value.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What a reader made of "test OPTION [VALUE...]", the option at 1.
struct CRead {
    bool ok;
    std::string value;  // Named's value, or Number's as text
    std::string error;
    int at;
};

// Puts a program name at index 0, so the option lands at 1 as in a real argv. Only pointers are
// stored, so the words must outlive the result; string literals do.
std::vector<const char*> Line(std::vector<const char*> words)
{
    words.insert(words.begin(), "test");
    return words;
}

CRead ReadNamed(const std::vector<const char*>& words)
{
    const std::vector<const char*> argv = Line(words);
    CRead read{false, "unset", "", 1};
    read.ok = COptionValues((int)argv.size(), argv.data(), "test: ")
                  .Named(read.at, "a file name", read.value, read.error);
    return read;
}

CRead ReadNumber(const std::vector<const char*>& words, int low, int high)
{
    const std::vector<const char*> argv = Line(words);
    CRead read{false, "", "", 1};
    // Lies outside the ranges used here, so "-7" in the record means that Number wrote nothing.
    int number = -7;
    read.ok = COptionValues((int)argv.size(), argv.data(), "test: ")
                  .Number(read.at, "a level", low, high, number, read.error);
    read.value = std::to_string(number);
    return read;
}

TEST(OptionValues, TakeTheWordAfterTheOption)
{
    CRead read = ReadNamed({"--pgn", "game.pgn", "--pgn"});
    EXPECT_TRUE(read.ok);
    EXPECT_EQ("game.pgn", read.value);
    // The index ends on the value, not past it, so the second --pgn is still to be read.
    EXPECT_EQ(2, read.at);
    EXPECT_EQ("", read.error);
    read = ReadNamed({"--pgn", "-"});  // any word that is not empty
    EXPECT_TRUE(read.ok);
    EXPECT_EQ("-", read.value);
    for (const char* number : {"0", "20", "007"}) {
        read = ReadNumber({"--skill", number, "5"}, 0, 20);
        EXPECT_TRUE(read.ok) << number;
        // Compares numbers, not spelling: "007" is read as 7 and comes back as "7".
        EXPECT_EQ(std::to_string(std::stoi(number)), read.value);
        EXPECT_EQ(2, read.at);
    }
}

TEST(OptionValues, SayWhatIsWrongAndLeaveTheValue)
{
    // A missing word and an empty one are told apart. Number has no text of its own for an empty
    // word and quotes it in the range message; "-1" is likewise taken as the value and not as
    // another option.
    const struct {
        std::vector<const char*> words;
        bool number;  // read by Number from low to high, otherwise by Named
        int low, high;
        std::string error;
    } cases[] = {
        {{"--pgn"}, false, 0, 0, "test: --pgn needs a value"},
        {{"--pgn", ""}, false, 0, 0, "test: --pgn needs a file name"},
        {{"--skill"}, true, 0, 20, "test: --skill needs a value"},
        {{"--skill", "21"}, true, 0, 20, "test: --skill takes a level from 0 to 20, not \"21\""},
        {{"--skill", "0"}, true, 1, 100, "test: --skill takes a level from 1 to 100, not \"0\""},
        {{"--skill", "-1"}, true, 0, 20, "test: --skill takes a level from 0 to 20, not \"-1\""},
        {{"--skill", ""}, true, 0, 20, "test: --skill takes a level from 0 to 20, not \"\""},
    };
    for (const auto& c : cases) {
        const CRead read = c.number ? ReadNumber(c.words, c.low, c.high) : ReadNamed(c.words);
        EXPECT_FALSE(read.ok) << c.error;
        EXPECT_EQ(c.error, read.error);
        EXPECT_EQ(c.number ? "-7" : "unset", read.value) << c.error;
    }
}

}  // namespace
