#ifndef WINDOW_PROGRAM_EMBEDDED_FILE_H
#define WINDOW_PROGRAM_EMBEDDED_FILE_H

#include <cstddef>

// The bytes of a file that a program carries in itself, written into a
// source at build time (cmake/embed_files.cmake).
struct CEmbeddedFile {
    const unsigned char* bytes;
    std::size_t size;
};

#endif
