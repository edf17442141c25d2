/*
 * Decides from the header's numbers alone whether an image is loaded, and at what size OpenGL gets
 * it.
 */
#include "glpng/image_limits.h"

namespace {

// width x height x channels into bytes; false when it does not fit a size_t.
bool ImageBytes(uint64_t width, uint64_t height, int channels, size_t* bytes)
{
    size_t pixels = 0;
    return !__builtin_mul_overflow(width, height, &pixels)
           && !__builtin_mul_overflow(pixels, (size_t)channels, bytes);
}

}  // namespace

// With anySize false and maxSide 4096, 1000 becomes 1024 and 5000 becomes 4096. The 64-bit side
// lets the doubling pass maxSide without overflow.
int UsableSide(int64_t size, bool anySize, int maxSide)
{
    if (anySize && size <= maxSide)
        return (int)size;
    int64_t side = 1;
    while (side < size && side < maxSide)
        side <<= 1;
    return side > maxSide ? maxSide : (int)side;
}

bool ImageWithinLimits(uint32_t width, uint32_t height, int channels, int maxSide, bool anySize)
{
    if (width == 0 || height == 0 || channels < 1 || maxSide < 1)
        return false;
    // Widened before doubling, so a large maxSide cannot overflow an int.
    const int64_t longestSide = 2 * (int64_t)maxSide;
    if (width > longestSide || height > longestSide)
        return false;
    size_t bytes = 0;
    if (!ImageBytes(width, height, channels, &bytes) || bytes > MAX_IMAGE_BYTES)
        return false;
    // Scaling can enlarge an image: a side of 1025 may become 2048, so the copy needs its own
    // check.
    size_t scaledBytes = 0;
    return ImageBytes((uint64_t)UsableSide(width, anySize, maxSide),
                      (uint64_t)UsableSide(height, anySize, maxSide), channels, &scaledBytes)
           && scaledBytes <= MAX_IMAGE_BYTES;
}
