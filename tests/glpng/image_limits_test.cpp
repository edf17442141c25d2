// Which image sizes pngBind takes on, and the sides it scales them to.

#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "glpng/image_limits.h"

namespace {

struct LimitCase {
    const char* name;
    uint32_t width;
    uint32_t height;
    int channels;
    int maxSide;
    bool anySize;
    bool within;
};

// 256 MiB is 8192 x 8192 x 4 = 16384 x 4096 x 4 bytes.
const LimitCase LIMIT_CASES[] = {
    {"small", 512, 512, 3, 16384, true, true},
    {"one pixel", 1, 1, 4, 64, false, true},
    {"a side twice the largest", 32768, 1, 3, 16384, true, true},
    {"a side one over", 32769, 1, 3, 16384, true, false},
    {"a tall side one over", 1, 32769, 3, 16384, true, false},
    {"twice a small largest side", 128, 128, 3, 64, false, true},
    {"one over a small largest side", 129, 1, 3, 64, false, false},
    {"pixels at 256 MiB", 8192, 8192, 4, 16384, true, true},
    {"pixels a row over", 8192, 8193, 4, 16384, true, false},
    {"the same size opaque", 8192, 8193, 3, 16384, true, true},
    {"three channels at the most", 16384, 5461, 3, 16384, true, true},
    {"three channels a row over", 16384, 5462, 3, 16384, true, false},
    // Halved on upload, but decoded at full size first.
    {"a long image at 256 MiB", 32768, 2048, 4, 16384, true, true},
    {"a long image a row over", 32768, 2049, 4, 16384, true, false},
    // Without sides of any size, the copy is scaled up to powers of two.
    {"copy scaled up to 256 MiB", 8193, 4096, 4, 16384, false, true},
    {"copy scaled up past 256 MiB", 8193, 4097, 4, 16384, false, false},
    {"copy scaled up, sides of any size", 8193, 4097, 4, 16384, true, true},
    {"9000 square scaled up", 9000, 9000, 3, 16384, false, false},
    {"9000 square as it is", 9000, 9000, 3, 16384, true, true},
    {"16385 square", 16385, 16385, 3, 16384, true, false},
    {"26800 square", 26800, 26800, 3, 16384, true, false},
    {"largest PNG sides", 0x7FFFFFFF, 0x7FFFFFFF, 4, 16384, true, false},
    // Twice the largest side is past INT_MAX; the byte count of 2^31 x 2^31
    // x 4 is 2^64, 0 in 64-bit arithmetic.
    {"twice INT_MAX", 40000, 1, 3, INT_MAX, true, true},
    {"bytes that wrap to 0", 0x80000000u, 0x80000000u, 4, INT_MAX, true, false},
    {"bytes that wrap, scaled", 0x80000000u, 0x80000000u, 4, INT_MAX, false, false},
    {"no GL limit known", 1, 1, 3, 0, true, false},
    {"no pixels", 0, 10, 3, 16384, true, false},
};

TEST(ImageLimitsTest, RefusesSidesAndBytesPastTheLimits)
{
    for (const LimitCase& c : LIMIT_CASES)
        EXPECT_EQ(ImageWithinLimits(c.width, c.height, c.channels, c.maxSide, c.anySize), c.within)
            << c.name;
}

TEST(ImageLimitsTest, UsableSide)
{
    struct Case {
        int64_t size;
        bool anySize;
        int maxSide;
        int side;
    };
    const Case cases[] = {
        {100, true, 16384, 100},      {100, false, 16384, 128},
        {128, false, 16384, 128},     {1, false, 16384, 1},
        {16384, true, 16384, 16384},  {16385, true, 16384, 16384},
        {32768, false, 16384, 16384}, {9000, false, 16384, 16384},
        {100, false, 64, 64},         {0x80000000LL, true, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsableSide(c.size, c.anySize, c.maxSide), c.side)
            << c.size << (c.anySize ? " any size" : " powers of two") << " up to " << c.maxSide;
}

}  // namespace
