/*
 * Decodes each embedded PNG with libpng's simplified API and packs the sizes one after another
 * into a single vector of longs, which SetWindowIdentity hands to Xlib.
 */
#include "window_program/window_icon.h"

#include <cassert>
#include <cstring>

#include <png.h>

#include "window_program/embedded_file.h"
#include "window_program/window_icon_pngs.h"

namespace {

// Appends one size of the icon; false when its bytes do not decode.
bool AppendIcon(const CEmbeddedFile& file, std::vector<long>& property)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.bytes, file.size))
        return false;
    image.format = PNG_FORMAT_ARGB;
    std::vector<unsigned char> argb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr))
        return false;  // libpng has freed what it held
    // Pushed only once the whole decode has succeeded, so a failed image leaves the vector as it
    // was.
    property.push_back(image.width);
    property.push_back(image.height);
    // The bytes lie in memory as A, R, G, B: FF 10 20 30 becomes 0xFF102030.
    for (std::size_t i = 0; i + 3 < argb.size(); i += 4)
        property.push_back((long)argb[i] << 24 | (long)argb[i + 1] << 16 | (long)argb[i + 2] << 8
                           | (long)argb[i + 3]);
    return true;
}

}  // namespace

std::vector<long> WindowIconProperty()
{
    std::vector<long> property;
    for (std::size_t i = 0; i < WINDOW_ICON_PNGS_COUNT; ++i) {
        // Called outside the assert, so that it still runs under NDEBUG.
        const bool decoded = AppendIcon(WINDOW_ICON_PNGS[i], property);
        assert(decoded && "the icon the build carries is a PNG");
        (void)decoded;
    }
    return property;
}
