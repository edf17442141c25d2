#include "glpng/glpng.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>
#include <GL/glu.h>
#include <png.h>

#include "glpng/image_limits.h"

namespace {

// What the current GL context takes as a texture.
struct TextureLimits {
    int maxSide;   // GL_MAX_TEXTURE_SIZE
    bool anySize;  // sides need not be powers of two
};

// A decoded image: 8-bit RGB or RGBA rows, top row first. Plain C storage
// so that libpng's longjmp can leave the decoder without skipping any
// destructor; whoever holds the struct frees it with FreeImage.
struct DecodedImage {
    unsigned char* pixels;  // owned, malloc'ed
    png_bytep* rows;        // owned, malloc'ed; points into pixels
    png_uint_32 width;
    png_uint_32 height;
    int channels;  // 3 or 4
    int bitDepth;  // of the file
};

void FreeImage(DecodedImage* image)
{
    free(image->rows);
    free(image->pixels);
    image->rows = nullptr;
    image->pixels = nullptr;
}

void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// Screen gamma from VIEWING_GAMMA, or 0 (no correction) when it is unset,
// not a number, not positive, or so far from any real display's gamma that
// libpng could not represent it (which would otherwise fail every load).
double ViewingGamma()
{
    const char* text = getenv("VIEWING_GAMMA");
    if (text == nullptr)
        return 0.0;
    char* end = nullptr;
    double value = strtod(text, &end);
    if (end == text || !(value >= 0.001 && value <= 1000.0))
        return 0.0;
    return value;
}

// Asks libpng for 8-bit RGB, or RGBA when keepAlpha and the file has an
// alpha channel (colour types grey+alpha and RGBA), and returns the number of
// channels so asked for. A tRNS chunk is not an alpha channel: such images
// load opaque.
int SetTransforms(png_structp png, png_infop info, bool keepAlpha)
{
    int colourType = png_get_color_type(png, info);
    bool alpha = keepAlpha && (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (!alpha)
        png_set_strip_alpha(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double screenGamma = ViewingGamma();
    if (screenGamma > 0.0) {
        double fileGamma = 1.0 / 2.2;
        png_get_gAMA(png, info, &fileGamma);
        png_set_gamma(png, screenGamma, fileGamma);
    }
    return alpha ? 4 : 3;
}

// Allocates the pixel buffer and row pointers of image after the
// transforms are known. False when the image is too large to hold, or
// libpng's rows are not those the limits were judged on.
bool AllocateRows(png_structp png, png_infop info, DecodedImage* image)
{
    if (png_get_channels(png, info) != image->channels)
        return false;
    size_t rowBytes = png_get_rowbytes(png, info);
    if (image->height == 0 || rowBytes == 0 || rowBytes > SIZE_MAX / image->height)
        return false;
    image->pixels = static_cast<unsigned char*>(malloc(rowBytes * image->height));
    image->rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * image->height));
    if (image->pixels == nullptr || image->rows == nullptr)
        return false;
    for (png_uint_32 row = 0; row < image->height; ++row)
        image->rows[row] = image->pixels + row * rowBytes;
    return true;
}

// Runs libpng over an open file. Every object touched after setjmp lives
// outside this frame (image) or is a libpng handle, so a longjmp leaves
// nothing half-owned here. On false the caller frees image; its size and
// depth are set once the header has been read.
bool DecodeStream(FILE* fp, bool keepAlpha, const TextureLimits& limits, DecodedImage* image)
{
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, fp);
    png_set_sig_bytes(png, 8);
    // The header's size is judged by ImageWithinLimits alone: libpng's own,
    // looser ceiling on a side would only refuse some headers before it.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    image->width = png_get_image_width(png, info);
    image->height = png_get_image_height(png, info);
    image->bitDepth = png_get_bit_depth(png, info);
    image->channels = SetTransforms(png, info, keepAlpha);
    // Before libpng's row buffers and ours, whose sizes follow the header.
    bool ok = ImageWithinLimits(image->width, image->height, image->channels, limits.maxSide,
                                limits.anySize);
    if (ok) {
        png_read_update_info(png, info);
        ok = AllocateRows(png, info, image);
    }
    if (ok) {
        png_read_image(png, image->rows);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// Opens file for reading when it is a regular file. Anything else is
// refused before a byte is read: a FIFO would block the open (or the
// reads) until some writer came, and a device could give bytes for ever.
// The descriptor is opened without blocking and judged by fstat, so what is
// judged is what is read.
FILE* OpenRegularFile(const char* file)
{
    const int fd = open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* fp = fdopen(fd, "rb");
    if (fp == nullptr)
        close(fd);
    return fp;
}

bool DecodeFile(const char* file, bool keepAlpha, const TextureLimits& limits, DecodedImage* image)
{
    FILE* fp = OpenRegularFile(file);
    if (fp == nullptr)
        return false;
    unsigned char signature[8];
    bool ok = fread(signature, 1, sizeof signature, fp) == sizeof signature
              && png_sig_cmp(signature, 0, sizeof signature) == 0
              && DecodeStream(fp, keepAlpha, limits, image);
    fclose(fp);
    return ok;
}

bool NonPowerOfTwoSupported()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && atoi(version) >= 2)
        return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr
           && strstr(extensions, "GL_ARB_texture_non_power_of_two") != nullptr;
}

TextureLimits CurrentTextureLimits()
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    return TextureLimits{maxSide, NonPowerOfTwoSupported()};
}

// Uploads image to the texture bound to GL_TEXTURE_2D, scaled first when a
// side is not one that OpenGL can take. False when GL refuses it.
bool UploadImage(const DecodedImage& image, int mipmap, const TextureLimits& limits)
{
    GLenum format = image.channels == 4 ? GL_RGBA : GL_RGB;
    GLint w = UsableSide(image.width, limits.anySize, limits.maxSide);
    GLint h = UsableSide(image.height, limits.anySize, limits.maxSide);
    const unsigned char* data = image.pixels;
    unsigned char* scaled = nullptr;  // owned, malloc'ed
    if (w != (GLint)image.width || h != (GLint)image.height) {
        scaled = static_cast<unsigned char*>(malloc((size_t)w * h * image.channels));
        if (scaled == nullptr)
            return false;
        // gluScaleImage packs its output by GL_PACK_ALIGNMENT: tight rows.
        GLint oldPack = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &oldPack);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GLint failed =
            gluScaleImage(format, (GLint)image.width, (GLint)image.height, GL_UNSIGNED_BYTE,
                          image.pixels, w, h, GL_UNSIGNED_BYTE, scaled);
        glPixelStorei(GL_PACK_ALIGNMENT, oldPack);
        if (failed != 0) {
            free(scaled);
            return false;
        }
        data = scaled;
    }
    if (mipmap == PNG_NOMIPMAPS)
        glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, w, h, 0, format, GL_UNSIGNED_BYTE, data);
    else
        gluBuild2DMipmaps(GL_TEXTURE_2D, (GLint)format, w, h, format, GL_UNSIGNED_BYTE, data);
    free(scaled);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

unsigned int pngBind(const char* file, int mipmap, int trans, pngInfo* info, int wrapst,
                     int minfilter, int magfilter)
{
    if (file == nullptr)
        return 0;
    const TextureLimits limits = CurrentTextureLimits();
    DecodedImage image = {nullptr, nullptr, 0, 0, 0, 0};
    bool decoded = DecodeFile(file, trans == PNG_ALPHA, limits, &image);
    if (info != nullptr && image.width != 0) {
        info->Width = image.width;
        info->Height = image.height;
        info->Depth = (unsigned int)image.bitDepth;
        info->Alpha = image.channels == 4 ? 8 : 0;
    }
    if (!decoded) {
        FreeImage(&image);
        return 0;
    }
    while (glGetError() != GL_NO_ERROR) {
    }  // so that the check after the upload sees only its own errors
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapst);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapst);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minfilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magfilter);
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool uploaded = UploadImage(image, mipmap, limits);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    FreeImage(&image);
    if (!uploaded) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}
