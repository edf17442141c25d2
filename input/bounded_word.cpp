/*
 * Works on the stream buffer directly, so a word of any length is consumed while only its start is
 * stored.
 */
#include "input/bounded_word.h"

#include <cctype>
#include <locale>

bool ReadBoundedWord(std::istream& in, CBoundedWord& word)
{
    word = CBoundedWord();
    // What `in >> word` counts as a blank, in the stream's own locale.
    const std::ctype<char>& blanks = std::use_facet<std::ctype<char>>(in.getloc());
    std::istream::sentry start(in);  // skips leading whitespace
    if (!start)
        return false;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        // Peeks without consuming, so the blank that ends the word stays in the stream, as it does
        // with >>.
        const std::streambuf::int_type next = buffer->sgetc();
        if (next == std::streambuf::traits_type::eof()) {
            in.setstate(std::ios_base::eofbit);
            break;
        }
        const char c = std::streambuf::traits_type::to_char_type(next);
        if (blanks.is(std::ctype_base::space, c))
            break;
        if (word.text.size() < MAX_WORD_BYTES)
            word.text.push_back(c);
        else
            word.cut = true;
        buffer->sbumpc();
    }
    // Still possible after a good sentry: with skipws off, the stream may stand at a blank.
    if (word.text.empty()) {
        in.setstate(std::ios_base::failbit);
        return false;
    }
    return true;
}
