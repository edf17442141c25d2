/*
 * Checks what PgnTagValue makes of a text: fixed cases pin the exact bytes written, then a sweep
 * of two-byte values checks properties of the result. Quotes and backslashes become plain
 * characters, control characters vanish, and malformed UTF-8 turns into replacement characters.
 */
#include "notation/tag_value.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const std::string REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

TEST(PgnTagValue, KeepsTextAndMakesTheRestFitEveryReader)
{
    const std::string r = REPLACEMENT;
    // value is a std::string because one case holds a NUL. Literals are split where a hex escape
    // would swallow the next letter, as in \x85 before b. A valid start cut short gives one
    // replacement (E2 82, then b), while E0 80 AF gives three, since 80 cannot follow E0.
    const struct {
        const char* name;
        std::string value;
        std::string written;
    } cases[] = {
        {"plain text", "Stockfish 15.1", "Stockfish 15.1"},
        {"quotes and backslashes", "Evil \"Engine\" \\ 1\\", "Evil 'Engine' / 1/"},
        {"control characters",
         "a\x1b[2Jb\tc\x7f"
         "d\r\ne",
         "a[2Jbcde"},
        {"a NUL", std::string("a\0b", 3), "ab"},
        {"two-byte characters", "M\xC3\xBCller", "M\xC3\xBCller"},
        {"three-byte characters", "\xE8\xB1\xA1\xE6\xA3\x8B", "\xE8\xB1\xA1\xE6\xA3\x8B"},
        {"four-byte characters", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"the last character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"a C1 control character",
         "a\xC2\x85"
         "b\xC2\x9F"
         "c\xC2\xA0",
         "abc\xC2\xA0"},
        {"a Latin-1 byte", "M\xFCller", "M" + r + "ller"},
        {"bytes no character begins with", "\xC0\xC1\xF5\xFF", r + r + r + r},
        {"an overlong form", "\xC0\xAF", r + r},
        {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"a lone continuation byte",
         "a\x80"
         "b",
         "a" + r + "b"},
        {"a character cut short",
         "a\xE2\x82"
         "b",
         "a" + r + "b"},
        {"a character cut short at the end", "a\xF0\x9F\x98", "a" + r},
        {"a character cut short by another", "\xE2\x82\xC3\xA9", r + "\xC3\xA9"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, PgnTagValue(c.value)) << c.name;
}

// Whatever the bytes, what is written is well-formed UTF-8 without a quote,
// a backslash or a control character: every value of two bytes.
TEST(PgnTagValue, AnyTwoBytesGiveTextEveryReaderTakes)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string value{(char)first, (char)second};
            const std::string written = PgnTagValue(value);
            // Stands in for a UTF-8 check: a malformed byte left in would be replaced by the
            // second pass, and the two would differ.
            EXPECT_EQ(written, PgnTagValue(written)) << first << " " << second;
            for (const char c : written) {
                // Where char is signed, bytes from 0x80 up are negative and would fail the 0x20
                // test without the cast.
                const unsigned char byte = (unsigned char)c;
                ASSERT_TRUE(byte >= 0x20 && byte != 0x7F && c != '"' && c != '\\')
                    << first << " " << second;
            }
        }
    }
}

}  // namespace
