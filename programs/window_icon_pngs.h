#ifndef PROGRAMS_WINDOW_ICON_PNGS_H
#define PROGRAMS_WINDOW_ICON_PNGS_H

#include <cstddef>

#include "programs/embedded_file.h"

// The game icon's PNG files, smallest first, which the build writes into a
// source (programs/CMakeLists.txt).
extern const CEmbeddedFile WINDOW_ICON_PNGS[];
extern const std::size_t WINDOW_ICON_PNGS_COUNT;

#endif
