#ifndef INPUT_BOUNDED_WORD_H
#define INPUT_BOUNDED_WORD_H

#include <cstddef>
#include <istream>
#include <string>

// Most bytes kept of one word read from a user: memory stays bounded
// whatever the input, and no word the programs expect comes near it.
constexpr size_t MAX_WORD_BYTES = 4096;

// One whitespace-delimited word, as `in >> word` reads it, of which at most
// MAX_WORD_BYTES bytes are kept: the rest of a longer word is read and
// dropped, so that what follows it is read as usual.
struct CBoundedWord {
    std::string text;  // the first bytes of the word, at most MAX_WORD_BYTES
    bool cut = false;  // the word was longer than what text holds
};

// Skips leading whitespace and reads one word into word. Returns false,
// with word empty, when the input ends before a word starts.
bool ReadBoundedWord(std::istream& in, CBoundedWord& word);

#endif
