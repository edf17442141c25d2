#ifndef NOTATION_SHOWN_TEXT_H
#define NOTATION_SHOWN_TEXT_H

#include <string>

// The most characters of a piece of read text that a message shows.
const size_t MAX_SHOWN_CHARS = 40;

// Text read from outside (a file, a peer) as an error message shows it: in
// double quotes, printable ASCII as it is, any other byte as \xNN, and
// after MAX_SHOWN_CHARS characters "..." in place of the rest.
std::string ShownText(const std::string& text);

// A word read from outside as a message names it: as it is when it is
// printable ASCII without a blank, quote or backslash, of 1 to
// MAX_SHOWN_CHARS characters ("Nf6"), as ShownText shows it otherwise.
std::string ShownWord(const std::string& word);

#endif
