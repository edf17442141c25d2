// What pngBind allocates for images near and past its size limits. The
// program is linked with malloc wrapped (-Wl,--wrap=malloc), so that every
// malloc of the code linked into it, pngBind's buffers included, passes
// through the counter below; libraries loaded at run time are not counted.

#include <atomic>
#include <cstddef>
#include <string>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "glpng/glpng.h"
#include "tests/support/png_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
std::atomic<size_t> largestRequest{0};
}  // namespace

extern "C" void* __real_malloc(size_t size);

extern "C" void* __wrap_malloc(size_t size)
{
    size_t largest = largestRequest.load();
    while (size > largest && !largestRequest.compare_exchange_weak(largest, size)) {
    }
    return __real_malloc(size);
}

namespace {

// The largest malloc made while pngBind loaded path, which must fail.
size_t LargestRequestOfFailingLoad(const std::string& path, int trans)
{
    largestRequest = 0;
    EXPECT_EQ(
        pngBind(path.c_str(), PNG_NOMIPMAPS, trans, nullptr, GL_REPEAT, GL_NEAREST, GL_NEAREST),
        0u);
    return largestRequest.load();
}

// Files whose data stops after a few rows: a load that gets past the header
// allocates the whole image and then fails, so even the ones within the
// limits cost no more than untouched memory.
TEST(GlpngMemoryTest, OnlyImagesWithinTheLimitsAreAllocated)
{
    struct Case {
        const char* name;
        int width, height, colourType, bitDepth, trans;
        size_t allocated;  // the decoded pixels, or 0 when refused
    };
    const size_t MiB = 1 << 20;
    const Case cases[] = {
        {"pixels at 256 MiB", 8192, 8192, PNG_COLOR_TYPE_RGBA, 8, PNG_ALPHA, 256 * MiB},
        {"16-bit samples, decoded at 8 bits", 8192, 8192, PNG_COLOR_TYPE_RGBA, 16, PNG_ALPHA,
         256 * MiB},
        {"loaded opaque, three bytes a pixel", 8192, 8193, PNG_COLOR_TYPE_RGBA, 8, PNG_SOLID,
         (size_t)8192 * 8193 * 3},
        {"pixels a row over 256 MiB", 8192, 8193, PNG_COLOR_TYPE_RGBA, 8, PNG_ALPHA, 0},
        {"16385 square", 16385, 16385, PNG_COLOR_TYPE_RGB, 8, PNG_ALPHA, 0},
        {"26800 square", 26800, 26800, PNG_COLOR_TYPE_RGB, 8, PNG_ALPHA, 0},
        {"the largest sides a PNG may have", 0x7FFFFFFF, 0x7FFFFFFF, PNG_COLOR_TYPE_RGB, 8,
         PNG_ALPHA, 0},
    };
    CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngImage header;
        header.width = c.width;
        header.height = c.height;
        header.colourType = c.colourType;
        header.bitDepth = c.bitDepth;
        std::string path = dir.File("cut.png");
        ASSERT_TRUE(WriteBlankPng(path, header, BlankData::kTruncated));
        size_t largest = LargestRequestOfFailingLoad(path, c.trans);
        if (c.allocated != 0)
            EXPECT_EQ(largest, c.allocated);
        else
            EXPECT_LT(largest, MiB);
    }
}

}  // namespace
