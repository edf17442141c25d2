#ifndef NOTATION_TAG_VALUE_H
#define NOTATION_TAG_VALUE_H

#include <string>

// A PGN tag value fit for every reader, from any bytes: an engine's name,
// a host's, whatever came from outside. Readers differ on escapes inside a
// value, and some refuse a file that is not UTF-8, so none is needed: '"'
// becomes '\'' and '\\' becomes '/', control characters (C0, DEL and C1)
// are dropped, and each byte that does not begin or continue a well-formed
// UTF-8 character (the longest ill-formed part of a sequence as one) is
// written U+FFFD, the replacement character. Well-formed UTF-8 is kept.
std::string PgnTagValue(const std::string& value);

#endif
