/*
 * Control bytes, with NUL, tab, newline and DEL among them, must come out of Printable as a
 * backslash, an x and two lower-case hex digits, while printable ASCII and multi-byte UTF-8 text
 * pass unchanged.
 */
#include "input/printable.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Printable, ControlCharactersAreEscapedAndTheRestKept)
{
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"Stockfish 15.1", "Stockfish 15.1"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"tab\tcr\rlf\n", "tab\\x09cr\\x0dlf\\x0a"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x99\x9e", "caf\xc3\xa9 \xe2\x99\x9e"},  // UTF-8 stays as it is
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Printable(c.text)) << c.shown;
}

}  // namespace
