#ifndef GLPNG_IMAGE_LIMITS_H
#define GLPNG_IMAGE_LIMITS_H

// How large an image pngBind takes on, judged from the file's header before
// anything is decoded, and the size OpenGL is given it at.

#include <cstddef>
#include <cstdint>

// The most bytes that the decoded pixels, and their copy scaled to a size
// OpenGL takes, may each fill.
constexpr size_t MAX_IMAGE_BYTES = (size_t)256 << 20;

// The side OpenGL is given for an image side of size pixels, where its
// largest texture side is maxSide: size itself when anySize (it takes sides
// that are not powers of two) and it fits, else the power of two at or above
// size; never more than maxSide.
int UsableSide(int64_t size, bool anySize, int maxSide);

// True when an image of width x height pixels of channels bytes each is one
// that pngBind loads: neither side above twice maxSide, and neither the
// pixels nor their copy scaled by UsableSide above MAX_IMAGE_BYTES. A size
// whose arithmetic would overflow is refused.
bool ImageWithinLimits(uint32_t width, uint32_t height, int channels, int maxSide, bool anySize);

#endif
