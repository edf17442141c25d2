#ifndef WINDOW_PROGRAM_WINDOW_ICON_PNGS_H
#define WINDOW_PROGRAM_WINDOW_ICON_PNGS_H

#include <cstddef>

#include "window_program/embedded_file.h"

// The game icon's PNG files, smallest first, which the build writes into a
// source (programs/CMakeLists.txt).
extern const CEmbeddedFile WINDOW_ICON_PNGS[];
extern const std::size_t WINDOW_ICON_PNGS_COUNT;

#endif
