#ifndef NOTATION_PGN_FILE_H
#define NOTATION_PGN_FILE_H

#include <string>

// Reads the file at path into text, for the PGN reader: refuses, returning
// false with error saying why, a file that cannot be read and one of more
// than MAX_PGN_BYTES (without reading more than that of it).
bool LoadPgnFile(const std::string& path, std::string& text, std::string& error);

#endif
