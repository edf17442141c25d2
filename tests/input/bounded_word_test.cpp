/*
 * Runs ReadBoundedWord over string streams, first against what a plain stream read would do, then
 * with words around and far beyond MAX_WORD_BYTES. Each test reads on after the word, to show that
 * the stream is left just where the next word can be found.
 */
#include "input/bounded_word.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ReadBoundedWord, ReadsWordsAsTheStreamDoes)
{
    const struct {
        const char* input;
        bool ok;
        const char* word;
        const char* rest;  // what the next plain read finds
    } cases[] = {
        {"abc def", true, "abc", "def"}, {" \n\t 127.0.0.1\n4000\n", true, "127.0.0.1", "4000"},
        {"last", true, "last", ""},      {"", false, "", ""},
        {" \n \t", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        CBoundedWord word;
        // Old text must go even when no word is found: the empty inputs expect an empty word.
        word.text = "stale";
        EXPECT_EQ(ReadBoundedWord(in, word), c.ok);
        EXPECT_EQ(word.text, c.word);
        EXPECT_FALSE(word.cut);
        EXPECT_EQ(!in.fail(), c.ok);
        std::string rest;
        // Clears a failed read's state, so that the plain read really looks at what is left.
        in.clear();
        in >> rest;
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(ReadBoundedWord, KeepsAtMostTheLimitAndReadsPastTheRest)
{
    for (const size_t length :
         {MAX_WORD_BYTES - 1, MAX_WORD_BYTES, MAX_WORD_BYTES + 1, size_t(64) << 20}) {
        SCOPED_TRACE(length);
        std::string long_word(length, 'x');
        // A first letter unlike the rest shows that the start of the word is kept, not its end.
        long_word[0] = 'a';
        std::istringstream in("  " + long_word + " next");
        long_word.clear();
        long_word.shrink_to_fit();
        CBoundedWord word;
        ASSERT_TRUE(ReadBoundedWord(in, word));
        const size_t kept = std::min(length, MAX_WORD_BYTES);
        EXPECT_EQ(word.text.size(), kept);
        EXPECT_EQ(word.text[0], 'a');
        EXPECT_EQ(word.text.find_first_not_of('x', 1), std::string::npos);
        EXPECT_EQ(word.cut, length > MAX_WORD_BYTES);
        // Memory taken for the word is bounded by the limit, not its length.
        EXPECT_LE(word.text.capacity(), 2 * MAX_WORD_BYTES);
        // The same object is read into again, so a cut word must not leave its flag set.
        ASSERT_TRUE(ReadBoundedWord(in, word));
        EXPECT_EQ(word.text, "next");
        EXPECT_FALSE(word.cut);
    }
}

}  // namespace
