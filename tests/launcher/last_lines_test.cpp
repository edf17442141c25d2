/*
 * Writes go through a CLastLines into a collecting output, and two texts are compared: what was
 * passed on and what Text() still holds. One CLastLines serves the whole test, so each step begins
 * with the lines left by the one before.
 */
#include "programs/launcher/last_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CCollected : public CTextOutput {
public:
    // Overriding one Write hides the base's others in this class; the using line below brings them
    // back.
    void Write(const char* text, size_t size) override { all.append(text, size); }
    using CTextOutput::Write;
    std::string all;
};

// Everything goes on unchanged; the last lines are kept whole however the
// writes cut them, the oldest dropped, a line too long cut.
TEST(LastLines, PassesEverythingOnAndKeepsTheLastLines)
{
    CCollected passed;
    CLastLines last(passed);
    EXPECT_EQ(last.Text(), "");
    last.Write("computer: cannot st");
    last.Write("art the engine\nreferee: white has left.\nhalf");
    EXPECT_EQ(passed.all, "computer: cannot start the engine\nreferee: white has left.\nhalf");
    EXPECT_EQ(last.Text(), "computer: cannot start the engine\nreferee: white has left.\nhalf\n");
    last.Write(" a line\n\n");
    EXPECT_EQ(last.Text(),
              "computer: cannot start the engine\nreferee: white has left.\nhalf a line\n\n");

    for (size_t i = 0; i < CLastLines::MOST_LINES + 3; ++i)
        last.Write("line " + std::to_string(i) + "\n");
    std::string expected;
    for (size_t i = 3; i < CLastLines::MOST_LINES + 3; ++i)
        expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(last.Text(), expected);

    const std::string longLine(CLastLines::MOST_LINE_BYTES * 3, 'x');
    last.Write(longLine + "\nend\n");
    const std::string text = last.Text();
    EXPECT_NE(text.find(std::string(CLastLines::MOST_LINE_BYTES, 'x') + "…\nend\n"),
              std::string::npos);
    EXPECT_EQ(text.find(std::string(CLastLines::MOST_LINE_BYTES + 1, 'x')), std::string::npos);
    EXPECT_NE(passed.all.find(longLine), std::string::npos);

    // A character across the limit is kept whole.
    last.Write(std::string(CLastLines::MOST_LINE_BYTES - 1, 'y') + "é and more\n");
    // é is two bytes in UTF-8, and only its first fits the limit; it is kept whole, and the cut
    // comes right after it.
    EXPECT_NE(last.Text().find("yé…\n"), std::string::npos) << last.Text();
}

}  // namespace
