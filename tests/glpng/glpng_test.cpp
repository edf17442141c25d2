// pngBind on small files of every colour type, and on broken files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "glpng/glpng.h"
#include "tests/support/png_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/texture_names.h"

namespace {

// Exercises pngBind against a real GL context. Most tests write a small PNG into a temporary
// directory, load it, and read the texture back through GL to compare size, format, parameters and
// texels with values worked out by hand. ReadBoundTexture takes no texture name, so it relies on
// pngBind leaving its new texture bound and has to run before that texture is deleted or another
// is bound. The refusal tests go the other way: they expect 0 and, where textures are counted, an
// unchanged set of live names and an unchanged binding. GL state outlives a single test, so tests
// delete the textures they make.
typedef std::vector<unsigned char> Bytes;

// Returns 0 if the query sets nothing. The size tests build their images from this value instead
// of a fixed number, so they sit exactly on the limit whatever the driver reports: with 16384 they
// use sides of 16385, 32768 and 32769.
GLint MaxTextureSize()
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return maxSize;
}

struct TextureState {
    GLint binding, wrapS, wrapT, minFilter, magFilter, internalFormat, width, height;
    // Width of mipmap level 1, which GL reports as 0 when that level was never defined, so it
    // shows whether mipmaps were made.
    GLint level1Width;
    Bytes texels;  // RGBA, row t = 0 first
};

// Leaves GL_PACK_ALIGNMENT at 1. With no texture of any size bound, width and height come back 0
// and texels stays empty.
TextureState ReadBoundTexture()
{
    TextureState s = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.binding);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &s.wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &s.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &s.magFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &s.internalFormat);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &s.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &s.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &s.level1Width);
    // The cast comes first so that the whole product is computed in size_t. glGetTexImage writes
    // without knowing the size of the buffer, so this must match the four bytes a texel asked for
    // below.
    s.texels.resize((size_t)s.width * s.height * 4);
    // Rows must follow each other without padding. With an alignment of 8, for example, the
    // 12-byte rows of a 3-wide image would be spread to 16 bytes and run past the end of texels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Asking for RGBA gives one layout for both internal formats; GL fills in alpha 255 for a
    // texture that has only RGB.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.texels.data());
    return s;
}

class GlpngTest : public ::testing::Test {
protected:
    // A VIEWING_GAMMA set in the shell that runs the tests would change the decoded texels, so it
    // is cleared before each test as well as after.
    void SetUp() override { unsetenv("VIEWING_GAMMA"); }
    void TearDown() override { unsetenv("VIEWING_GAMMA"); }
    // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. The path is
    // returned even when the write failed, and the load that follows then fails too.
    std::string Write(const std::string& name, const PngImage& image)
    {
        std::string path = dir.File(name);
        EXPECT_TRUE(WritePng(path, image)) << path;
        return path;
    }
    CTempDir dir;
};

// data holds the samples as PNG lays them out: top row first, several pixels to a byte below 8
// bits, and high byte first at 16 bits. Its length is not checked against the size. Palette, tRNS
// and gamma keep their defaults until the caller sets them.
PngImage Image(int w, int h, int type, int depth, Bytes data)
{
    PngImage image;
    image.width = w;
    image.height = h;
    image.colourType = type;
    image.bitDepth = depth;
    image.data = std::move(data);
    return image;
}

// One image, how to load it, and what must come back. depth is the file's own bit depth, so 1 or
// 16 even though texels are compared at 8 bits, while alpha is 8 or 0 according to whether the
// texture keeps an alpha channel.
struct DecodeCase {
    const char* name;
    PngImage image;
    int trans;
    GLint internalFormat;
    unsigned depth;
    unsigned alpha;
    Bytes texels;  // RGBA expected, top file row first
};

std::vector<DecodeCase> DecodeCases()
{
    std::vector<DecodeCase> cases;
    const Bytes rgb = {255, 0, 0, 0, 255, 0, /* bottom */ 0, 0, 255, 10, 20, 30};
    const Bytes rgbAsRgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    cases.push_back(
        {"rgb", Image(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb), PNG_ALPHA, GL_RGB, 8, 0, rgbAsRgba});
    // The same colours as rgb, so that dropping alpha must give exactly rgbAsRgba. The first pixel
    // is red with alpha 0: its colour has to survive, which rules out multiplying colour by alpha.
    const Bytes rgba = {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 64};
    cases.push_back(
        {"rgba", Image(2, 2, PNG_COLOR_TYPE_RGBA, 8, rgba), PNG_ALPHA, GL_RGBA, 8, 8, rgba});
    // PNG_SOLID discards the file's alpha: the texture becomes GL_RGB, info.Alpha is 0, and the
    // pixel that had alpha 0 reads back as 255.
    cases.push_back({"rgba solid", Image(2, 2, PNG_COLOR_TYPE_RGBA, 8, rgba), PNG_SOLID, GL_RGB, 8,
                     0, rgbAsRgba});
    cases.push_back({"grey",
                     Image(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}),
                     PNG_ALPHA,
                     GL_RGB,
                     8,
                     0,
                     {0, 0, 0, 255, 200, 200, 200, 255}});
    // The leftmost pixel is the highest bit: 0xA0 is 1010 0000, so white, black, white, then five
    // black. A set bit must widen to 255, not stay 1.
    cases.push_back({"grey 1-bit",
                     Image(8, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}),
                     PNG_ALPHA,
                     GL_RGB,
                     1,
                     0,
                     {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255,
                      0,   0,   0,   255, 0, 0, 0, 255, 0,   0,   0,   255, 0, 0, 0, 255}});
    cases.push_back({"grey+alpha",
                     Image(1, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 50, 7, 255}),
                     PNG_ALPHA,
                     GL_RGBA,
                     8,
                     8,
                     {100, 100, 100, 50, 7, 7, 7, 255}});
    // The indices 1, 0, 2 are out of order on purpose for the check: copying the palette straight
    // through would give 10, 20, 30 first instead of 40, 50, 60.
    PngImage palette = Image(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0, 2});
    palette.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    cases.push_back({"palette",
                     palette,
                     PNG_ALPHA,
                     GL_RGB,
                     8,
                     0,
                     {40, 50, 60, 255, 10, 20, 30, 255, 70, 80, 90, 255}});
    // The alphas belong to palette entries, not pixels. Were they applied, indices 1, 0, 2 would
    // read back with alpha 255, 0, 99; the expected texels have 255 throughout.
    PngImage paletteTrns = palette;
    paletteTrns.trnsAlpha = {0, 255, 99};
    // tRNS is no alpha channel: the image loads opaque.
    cases.push_back({"palette tRNS",
                     paletteTrns,
                     PNG_ALPHA,
                     GL_RGB,
                     8,
                     0,
                     {40, 50, 60, 255, 10, 20, 30, 255, 70, 80, 90, 255}});
    cases.push_back({"palette tRNS solid",
                     paletteTrns,
                     PNG_SOLID,
                     GL_RGB,
                     8,
                     0,
                     {40, 50, 60, 255, 10, 20, 30, 255, 70, 80, 90, 255}});
    // The transparent colour 4, 5, 6 is exactly that of the second pixel, which must still come
    // back with alpha 255.
    PngImage rgbTrns = Image(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    rgbTrns.hasTrnsColour = true;
    rgbTrns.trnsColour.red = 4;
    rgbTrns.trnsColour.green = 5;
    rgbTrns.trnsColour.blue = 6;
    cases.push_back({"rgb tRNS", rgbTrns, PNG_ALPHA, GL_RGB, 8, 0, {1, 2, 3, 255, 4, 5, 6, 255}});
    // Samples are scaled to 8 bits with rounding, not cut to their high byte. 0x1234 is 4660, and
    // 4660 / 257 is about 18.1, giving 0x12; the last sample, 0x00FF, is 255 / 257, about 0.99,
    // giving 1 where the high byte alone would give 0.
    cases.push_back(
        {"rgb 16-bit",
         Image(1, 2, PNG_COLOR_TYPE_RGB, 16,
               {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF}),
         PNG_ALPHA,
         GL_RGB,
         16,
         0,
         {255, 128, 0, 255, 0x12, 0xAB, 1, 255}});
    cases.push_back({"grey+alpha 16-bit",
                     Image(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x40, 0x40, 0xC0, 0xC0}),
                     PNG_ALPHA,
                     GL_RGBA,
                     16,
                     8,
                     {0x40, 0x40, 0x40, 0xC0}});
    Bytes odd;  // 3 x 5: rows of 9 bytes, which need byte alignment
    // The values run from 0 to 44 * 5 = 220, so all 45 bytes differ and none wraps; a row read
    // from the wrong offset cannot match by chance.
    for (int i = 0; i < 3 * 5 * 3; ++i)
        odd.push_back((unsigned char)(i * 5));
    Bytes oddRgba;
    for (size_t i = 0; i < odd.size(); i += 3)
        oddRgba.insert(oddRgba.end(), {odd[i], odd[i + 1], odd[i + 2], 255});
    cases.push_back(
        {"3x5", Image(3, 5, PNG_COLOR_TYPE_RGB, 8, odd), PNG_ALPHA, GL_RGB, 8, 0, oddRgba});
    return cases;
}

TEST_F(GlpngTest, DecodesEveryColourTypeTopRowFirst)
{
    // Not GL's default of 4, so the check at the end of the loop can tell a restored value from a
    // reset one. It also means pngBind has to set its own alignment: at 8, the 6-byte rows of the
    // 2 x 2 RGB image would be read 8 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        std::string path = Write(std::string(c.name) + ".png", c.image);
        pngInfo info = {0, 0, 0, 0};
        GLuint name = pngBind(path.c_str(), PNG_NOMIPMAPS, c.trans, &info, GL_CLAMP_TO_EDGE,
                              GL_LINEAR, GL_NEAREST);
        ASSERT_NE(name, 0u);
        TextureState s = ReadBoundTexture();
        EXPECT_EQ((GLuint)s.binding, name);
        EXPECT_EQ(s.wrapS, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(s.wrapT, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(s.minFilter, GL_LINEAR);
        EXPECT_EQ(s.magFilter, GL_NEAREST);
        EXPECT_EQ(s.internalFormat, c.internalFormat);
        EXPECT_EQ(s.width, c.image.width);
        EXPECT_EQ(s.height, c.image.height);
        EXPECT_EQ(s.level1Width, 0);  // one level only
        // Equality here also fixes the orientation: the top row of the file is row t = 0 of the
        // texture, with no flip.
        EXPECT_EQ(s.texels, c.texels);
        EXPECT_EQ(info.Width, (unsigned)c.image.width);
        EXPECT_EQ(info.Height, (unsigned)c.image.height);
        EXPECT_EQ(info.Depth, c.depth);
        EXPECT_EQ(info.Alpha, c.alpha);
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 8);  // restored
        // Deleting the bound texture returns the binding to 0, so the next case cannot pass by
        // reading this one's texture.
        glDeleteTextures(1, &name);
    }
    // Back to GL's default for the tests that follow in the same context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

TEST_F(GlpngTest, RepeatWrapAndMipmaps)
{
    // Level 1 of a 4 x 2 image is 2 x 1, hence the width of 2 expected below.
    std::string path = Write("mip.png", Image(4, 2, PNG_COLOR_TYPE_GRAY, 8, Bytes(8, 90)));
    GLuint name = pngBind(path.c_str(), PNG_BUILDMIPMAPS, PNG_ALPHA, nullptr, GL_REPEAT,
                          GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR);
    ASSERT_NE(name, 0u);
    TextureState s = ReadBoundTexture();
    EXPECT_EQ(s.wrapS, GL_REPEAT);
    EXPECT_EQ(s.wrapT, GL_REPEAT);
    EXPECT_EQ(s.minFilter, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(s.level1Width, 2);
    glDeleteTextures(1, &name);
}

// A side above GL_MAX_TEXTURE_SIZE is scaled down to the limit; the info
// still gives the file's size.
TEST_F(GlpngTest, ScalesASideBeyondTheLimit)
{
    GLint maxSize = MaxTextureSize();
    int width = maxSize + 1;
    // One colour along the whole row, so that scaling cannot change a texel whichever way it
    // samples or blends, and exact values can be expected.
    Bytes row;
    for (int i = 0; i < width; ++i)
        row.insert(row.end(), {50, 100, 150});
    std::string path = Write("wide.png", Image(width, 1, PNG_COLOR_TYPE_RGB, 8, row));
    pngInfo info = {0, 0, 0, 0};
    GLuint name =
        pngBind(path.c_str(), PNG_NOMIPMAPS, PNG_ALPHA, &info, GL_REPEAT, GL_NEAREST, GL_NEAREST);
    ASSERT_NE(name, 0u);
    TextureState s = ReadBoundTexture();
    EXPECT_EQ(s.width, maxSize);
    EXPECT_EQ(s.height, 1);
    EXPECT_EQ(info.Width, (unsigned)width);
    // The first, middle and last texels, to show that the scaled row is filled across its full
    // width.
    for (int i : {0, maxSize / 2, maxSize - 1}) {
        EXPECT_EQ(s.texels[i * 4], 50);
        EXPECT_EQ(s.texels[i * 4 + 1], 100);
        EXPECT_EQ(s.texels[i * 4 + 2], 150);
    }
    glDeleteTextures(1, &name);
}

// An image without pixel data, for WriteBlankPng, which needs only the size and format.
PngImage Header(int w, int h, int type, int depth) { return Image(w, h, type, depth, {}); }

// A side may be twice GL's largest texture side (it is halved on upload);
// one pixel more and the image is refused, whichever side it is.
TEST_F(GlpngTest, SidesUpToTwiceTheLimitLoad)
{
    const int longest = 2 * MaxTextureSize();
    std::string path = dir.File("longest.png");
    ASSERT_TRUE(
        WriteBlankPng(path, Header(longest, 2, PNG_COLOR_TYPE_RGB, 8), BlankData::kComplete));
    pngInfo info = {0, 0, 0, 0};
    GLuint name =
        pngBind(path.c_str(), PNG_NOMIPMAPS, PNG_ALPHA, &info, GL_REPEAT, GL_NEAREST, GL_NEAREST);
    ASSERT_NE(name, 0u);
    TextureState s = ReadBoundTexture();
    EXPECT_EQ(s.width, longest / 2);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(info.Width, (unsigned)longest);
    EXPECT_EQ(s.texels.size(), (size_t)longest / 2 * 2 * 4);
    // ASSERT stops at the first wrong byte; EXPECT could report one failure for each of many
    // thousands. The pixels are all zero, so only the alpha bytes, at i % 4 == 3, are 255.
    for (size_t i = 0; i < s.texels.size(); ++i)
        ASSERT_EQ(s.texels[i], i % 4 == 3 ? 255 : 0) << "texel byte " << i;
    glDeleteTextures(1, &name);
}

// Images too large to load are refused from their header: pngBind returns 0
// and makes no texture, while info gives the size the header declares (so
// the header was read, and the refusal is this loader's, not libpng's).
// The files are valid and complete except the last, whose size no stream
// could fill; all are small, their pixels being all zero.
TEST_F(GlpngTest, ImagesTooLargeAreRefusedFromTheHeader)
{
    const int longest = 2 * MaxTextureSize();
    struct Case {
        const char* name;
        PngImage header;
        BlankData data;
    };
    // The first two cases are thin, so only the side limit can refuse them: 32769 x 1 x 3 is under
    // 100 KB. 8192 x 8193 x 4 is 268,468,224 bytes, one row of 32768 past 256 MiB. 26800 x 26800 x
    // 3 is 2,154,720,000, just beyond what a signed 32-bit int holds.
    const Case cases[] = {
        {"a side one over twice the limit", Header(longest + 1, 1, PNG_COLOR_TYPE_RGB, 8),
         BlankData::kComplete},
        {"a tall side one over", Header(1, longest + 1, PNG_COLOR_TYPE_GRAY, 8),
         BlankData::kComplete},
        {"pixels a row over 256 MiB", Header(8192, 8193, PNG_COLOR_TYPE_RGBA, 8),
         BlankData::kComplete},
        {"16385 square", Header(16385, 16385, PNG_COLOR_TYPE_RGB, 8), BlankData::kComplete},
        {"26800 square", Header(26800, 26800, PNG_COLOR_TYPE_RGB, 8), BlankData::kComplete},
        {"the largest sides a PNG may have", Header(0x7FFFFFFF, 0x7FFFFFFF, PNG_COLOR_TYPE_RGB, 8),
         BlankData::kTruncated},
    };
    // A texture of the test's own is bound first, so that a refused load that changed or cleared
    // the binding would be noticed.
    GLuint previous = 0;
    glGenTextures(1, &previous);
    glBindTexture(GL_TEXTURE_2D, previous);
    // Taken after previous was bound, so the set includes it and can be compared while it is still
    // alive.
    std::set<GLuint> before = LiveTextureNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File("huge.png");
        ASSERT_TRUE(WriteBlankPng(path, c.header, c.data));
        ASSERT_LT(ReadFileBytes(path).size(), 4u << 20);
        pngInfo info = {0, 0, 0, 0};
        EXPECT_EQ(pngBind(path.c_str(), PNG_NOMIPMAPS, PNG_ALPHA, &info, GL_REPEAT, GL_NEAREST,
                          GL_NEAREST),
                  0u);
        EXPECT_EQ(info.Width, (unsigned)c.header.width);
        EXPECT_EQ(info.Height, (unsigned)c.header.height);
        EXPECT_EQ(LiveTextureNames(), before);
        GLint binding = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        EXPECT_EQ((GLuint)binding, previous);
    }
    glDeleteTextures(1, &previous);
    // GL keeps an error until it is asked for, so one query here covers all the loads above.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The game's own images load as the texture of their pixels, unscaled: the
// reference is libpng's simplified reader, a separate path from pngBind's.
TEST_F(GlpngTest, GameImagesLoadPixelForPixel)
{
    // The paths are relative, so the test has to run from the directory that holds images.
    for (const char* file : {"images/board1.png", "images/chess1.png"}) {
        SCOPED_TRACE(file);
        png_image reference;
        // libpng's simplified reader requires the structure to be zeroed and its version set
        // before the first call.
        memset(&reference, 0, sizeof reference);
        reference.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&reference, file)) << reference.message;
        // Has to be read before format is overwritten: until then it describes the file,
        // afterwards the output wanted.
        bool alpha = (reference.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        reference.format = PNG_FORMAT_RGBA;
        // PNG_IMAGE_SIZE depends on format, so the buffer can only be sized once RGBA has been
        // chosen.
        Bytes pixels(PNG_IMAGE_SIZE(reference));
        // A row stride of 0 means rows without gaps, the layout ReadBoundTexture produces. A file
        // without alpha gets 255 here, as it does when GL reads back an RGB texture.
        ASSERT_TRUE(png_image_finish_read(&reference, nullptr, pixels.data(), 0, nullptr))
            << reference.message;
        pngInfo info = {0, 0, 0, 0};
        GLuint name =
            pngBind(file, PNG_NOMIPMAPS, PNG_ALPHA, &info, GL_REPEAT, GL_NEAREST, GL_NEAREST);
        ASSERT_NE(name, 0u);
        TextureState s = ReadBoundTexture();
        EXPECT_EQ(info.Width, reference.width);
        EXPECT_EQ(info.Height, reference.height);
        EXPECT_EQ(info.Alpha, alpha ? 8u : 0u);
        EXPECT_EQ((png_uint_32)s.width, reference.width);
        EXPECT_EQ((png_uint_32)s.height, reference.height);
        EXPECT_EQ(s.internalFormat, alpha ? GL_RGBA : GL_RGB);
        EXPECT_EQ(s.wrapS, GL_REPEAT);
        EXPECT_EQ(s.wrapT, GL_REPEAT);
        EXPECT_EQ(s.minFilter, GL_NEAREST);
        EXPECT_EQ(s.magFilter, GL_NEAREST);
        EXPECT_EQ(s.level1Width, 0);
        // Compared as a bool so that a mismatch does not print the pixel buffers.
        EXPECT_TRUE(s.texels == pixels);
        glDeleteTextures(1, &name);
    }
}

// Files that cannot be decoded give 0 and leave no texture name behind.
TEST_F(GlpngTest, BrokenFilesGiveZeroAndNoTexture)
{
    Bytes good;
    {
        Bytes pixels;
        for (int i = 0; i < 16 * 16 * 3; ++i)
            pixels.push_back((unsigned char)(i * 7));
        good = ReadFileBytes(Write("good.png", Image(16, 16, PNG_COLOR_TYPE_RGB, 8, pixels)));
    }
    // Guards the slices below, which count up to 20 bytes from either end.
    ASSERT_GT(good.size(), 60u);
    Bytes badCrc = good;
    // The file ends with the 12 bytes of IEND, and before them come the 4 bytes of the IDAT
    // checksum, so 20 from the end lands in the last four bytes of data. The XOR always changes
    // the byte.
    badCrc[good.size() - 20] ^= 0x55;  // inside the IDAT data
    // A genuine signature followed by nonsense, so the load gets past the signature check and
    // fails on the chunks.
    Bytes garbage(good.begin(), good.begin() + 8);
    for (int i = 0; i < 200; ++i)
        garbage.push_back((unsigned char)(i * 31 + 7));
    // Each file stops at a different stage. 20 bytes are the signature, the length and type of
    // IHDR, and the width alone. Removing the last 12 bytes takes off only IEND: the pixels are
    // all there, and the file must still be refused.
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"empty.png", {}},
        {"text.png", Bytes({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '\n'})},
        {"signature-only.png", Bytes(good.begin(), good.begin() + 8)},
        {"cut-in-header.png", Bytes(good.begin(), good.begin() + 20)},
        {"cut-in-data.png", Bytes(good.begin(), good.begin() + (long)good.size() / 2)},
        {"no-end.png", Bytes(good.begin(), good.end() - 12)},
        {"bad-crc.png", badCrc},
        {"garbage.png", garbage},
    };
    // Taken before previous exists, so the comparison at the end is only valid once previous has
    // been deleted.
    std::set<GLuint> before = LiveTextureNames();
    GLuint previous = 0;
    glGenTextures(1, &previous);
    glBindTexture(GL_TEXTURE_2D, previous);
    for (const auto& file : files) {
        std::string path = dir.File(file.first);
        WriteFileBytes(path, file.second);
        EXPECT_EQ(pngBind(path.c_str(), PNG_NOMIPMAPS, PNG_ALPHA, nullptr, GL_REPEAT, GL_NEAREST,
                          GL_NEAREST),
                  0u)
            << file.first;
    }
    EXPECT_EQ(pngBind(dir.File("missing.png").c_str(), 0, PNG_ALPHA, nullptr, GL_REPEAT, GL_NEAREST,
                      GL_NEAREST),
              0u);
    EXPECT_EQ(pngBind(dir.path.c_str(), 0, PNG_ALPHA, nullptr, GL_REPEAT, GL_NEAREST, GL_NEAREST),
              0u);  // a directory
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ((GLuint)binding, previous);
    glDeleteTextures(1, &previous);
    EXPECT_EQ(LiveTextureNames(), before);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// A FIFO would hold an open for reading until a writer came, and a device
// can give bytes for ever: neither is read at all. A helper thread stands by
// as the writer a blocked load would wait for: should it ever find the FIFO
// open for reading, the load is waiting on it, and it lets the load go.
TEST_F(GlpngTest, FilesThatAreNotRegularAreRefusedWithoutWaiting)
{
    const std::string fifo = dir.File("fifo.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A load that opens the FIFO waits there for a writer. The writer comes
    // only when no answer has come for a long while, to release such a
    // load, and says so; a load that refuses at once never meets it.
    std::mutex lock;
    // Lets the writer wake as soon as the loads are over instead of sleeping out its timeout.
    std::condition_variable done;
    // Shared between the two threads and read or written only while holding lock.
    bool loaded = false;
    // Set by the writer, and read by the test only after the join, when no lock is needed.
    bool released = false;
    // The thread holds the lock except while it waits. It loops until loaded is set, so an early
    // wake-up does no harm and a load that blocks more than once is released each time.
    std::thread writer([&] {
        std::unique_lock<std::mutex> guard(lock);
        while (!loaded) {
            // loaded is tested again because it may have been set just as the three seconds ran
            // out.
            if (done.wait_for(guard, std::chrono::seconds(3)) == std::cv_status::timeout
                && !loaded) {
                // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody has it
                // open for reading, so the helper cannot block itself and success proves there is
                // a reader.
                const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {  // a reader was waiting in its open
                    released = true;
                    // Closing straight away gives the reader an end of file, so the load does not
                    // go on to wait for data.
                    close(fd);
                }
            }
        }
    });
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        // This must stay an EXPECT: an ASSERT would leave the function with the writer still
        // running, and destroying a thread that was not joined ends the program.
        EXPECT_EQ(pngBind(path.c_str(), PNG_NOMIPMAPS, PNG_ALPHA, nullptr, GL_REPEAT, GL_NEAREST,
                          GL_NEAREST),
                  0u)
            << path;
    }
    {
        // Set under the lock so that the change cannot fall between the writer's test of loaded
        // and its wait, where the notification would be missed.
        std::lock_guard<std::mutex> guard(lock);
        loaded = true;
    }
    done.notify_all();
    writer.join();
    EXPECT_FALSE(released) << "the load opened the FIFO and waited for a writer";
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// One texel of a mid-grey image under VIEWING_GAMMA.
unsigned char GreyTexel(const std::string& path)
{
    GLuint name =
        pngBind(path.c_str(), PNG_NOMIPMAPS, PNG_ALPHA, nullptr, GL_REPEAT, GL_NEAREST, GL_NEAREST);
    EXPECT_NE(name, 0u);
    // The red byte of the first texel. at() throws if the load failed and there is nothing to
    // read, where [] would read past an empty vector.
    unsigned char texel = ReadBoundTexture().texels.at(0);
    glDeleteTextures(1, &name);
    return texel;
}

TEST_F(GlpngTest, ViewingGammaCorrectsOnlyWhenUsable)
{
    std::string plain = Write("grey.png", Image(1, 1, PNG_COLOR_TYPE_RGB, 8, {128, 128, 128}));
    EXPECT_EQ(GreyTexel(plain), 128);
    // Not a number, not positive, or beyond any display: left as it is, and
    // the image still loads.
    for (const char* ignored : {"0", "-1.5", "abc", "", "inf", "nan", "1e-9", "1e6"}) {
        // The variable is changed between loads in one process, so the test depends on pngBind
        // reading it afresh for each load.
        setenv("VIEWING_GAMMA", ignored, 1);
        EXPECT_EQ(GreyTexel(plain), 128) << "VIEWING_GAMMA=" << ignored;
    }
    // This and 3.0 are values that must take effect. The test asks only that the two results
    // differ from 128 and from each other, not how far or in which direction.
    setenv("VIEWING_GAMMA", "1.0", 1);
    unsigned char linear = GreyTexel(plain);
    EXPECT_NE(linear, 128);
    setenv("VIEWING_GAMMA", "3.0", 1);
    unsigned char bright = GreyTexel(plain);
    EXPECT_NE(bright, 128);
    EXPECT_NE(bright, linear);
    // A file made for the viewing gamma is left as it is.
    PngImage matched = Image(1, 1, PNG_COLOR_TYPE_RGB, 8, {128, 128, 128});
    // Correction depends on the product of file gamma and viewing gamma: 1 / 2.2 * 2.2 is 1, so
    // nothing should change. PNG stores gamma as a whole number of 1/100000ths, here about 45455,
    // so the product is not exactly 1, and the check allows a difference of 1.
    matched.gamma = 1.0 / 2.2;
    setenv("VIEWING_GAMMA", "2.2", 1);
    EXPECT_NEAR(GreyTexel(Write("matched.png", matched)), 128, 1);
}

}  // namespace
