#ifndef INPUT_PRINTABLE_H
#define INPUT_PRINTABLE_H

#include <string>

// text with every control character (bytes 0 to 31 and 127) written as a
// visible escape, "\x1b" for ESC: what a peer sends (the engine's lines, a
// feed's) can then be shown on a terminal without moving its cursor,
// retitling or clearing it.
std::string Printable(const std::string& text);

#endif
