// What the game's windows carry for desktops and the launcher, read back
// from the X server on the test program's GLUT window.
#include "window_program/window_identity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

namespace {

// A CARDINAL property of the current window, or nothing. Xlib hands each
// 32-bit value over in a long, sign-extended: it is read back unsigned.
std::vector<long> CardinalProperty(const char* name)
{
    Display* display = glXGetCurrentDisplay();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, glXGetCurrentDrawable(), XInternAtom(display, name, False), 0,
                           1L << 24, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && type == XA_CARDINAL && format == 32) {
        const long* longs = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            values.push_back(longs[i] & 0xffffffffL);
    }
    if (data)
        XFree(data);
    return values;
}

// One size of an icon: its width, height and 0xAARRGGBB pixels.
struct CIcon {
    long width = 0;
    long height = 0;
    std::vector<long> pixels;
};

// The icon file as the test reads it, through libpng's RGBA layout.
CIcon IconFile(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    CIcon icon;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return icon;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return icon;
    icon.width = image.width;
    icon.height = image.height;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        icon.pixels.push_back((long)rgba[i + 3] << 24 | (long)rgba[i] << 16 | (long)rgba[i + 1] << 8
                              | rgba[i + 2]);
    return icon;
}

TEST(WindowIdentity, MarksTheWindowWithItsClassProcessAndIcon)
{
    SetWindowIdentity();
    Display* display = glXGetCurrentDisplay();
    XClassHint hint = {};
    ASSERT_NE(0, XGetClassHint(display, glXGetCurrentDrawable(), &hint));
    EXPECT_STREQ("Velmora", hint.res_class);
    EXPECT_STREQ("velmora", hint.res_name);
    XFree(hint.res_name);
    XFree(hint.res_class);

    EXPECT_EQ(std::vector<long>{getpid()}, CardinalProperty("_NET_WM_PID"));

    // The icon's sizes one after the other, each exactly the icon file's
    // pixels, so that a taskbar picks the size it wants.
    const std::vector<long> property = CardinalProperty("_NET_WM_ICON");
    std::size_t at = 0;
    for (int size : {48, 64, 128}) {
        const CIcon file = IconFile("images/icons/velmora-" + std::to_string(size) + ".png");
        ASSERT_EQ(size, file.width) << "the test reads no icon file of " << size << " pixels";
        ASSERT_LE(at + 2, property.size()) << "no icon of " << size << " pixels";
        EXPECT_EQ(size, property[at]);
        EXPECT_EQ(size, property[at + 1]);
        ASSERT_LE(at + 2 + file.pixels.size(), property.size());
        EXPECT_EQ(file.pixels, std::vector<long>(property.begin() + at + 2,
                                                 property.begin() + at + 2 + file.pixels.size()))
            << "the pixels of the icon of " << size << " pixels";
        at += 2 + file.pixels.size();
    }
    EXPECT_EQ(property.size(), at) << "the icon property holds more than the three sizes";
}

}  // namespace
