#ifndef TESTS_BOARD_VIEW_BOARD_FIXTURE_H
#define TESTS_BOARD_VIEW_BOARD_FIXTURE_H

// Fixture images for the board section and reading its pixels back.

#include <array>
#include <string>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "board_view/section_board.h"
#include "tests/support/png_fixture.h"
#include "window/window_manager.h"

typedef std::array<int, 3> Rgb;

// The board image is 2 x 2 pixels, one colour per quarter.
const Rgb BOARD_UPPER_LEFT = {0, 0, 255};
const Rgb BOARD_UPPER_RIGHT = {0, 255, 0};
const Rgb BOARD_LOWER_LEFT = {255, 255, 0};
const Rgb BOARD_LOWER_RIGHT = {0, 255, 255};

// Square (c, r) shows the lower-left quarter when both are even, and so on.
inline Rgb BoardColour(int c, int r) {
    if (r % 2 == 0) return c % 2 == 0 ? BOARD_LOWER_LEFT : BOARD_LOWER_RIGHT;
    return c % 2 == 0 ? BOARD_UPPER_LEFT : BOARD_UPPER_RIGHT;
}

// The piece image is 12 x 4 pixels: cells of 2 x 2, kind by column, white
// in the upper row. Each cell's upper-left pixel is opaque in this colour;
// its other three pixels are transparent.
inline Rgb PieceColour(int kind, int colour) {
    return {100 + 20 * kind + 30 * colour, colour == 0 ? 40 : 160, 200};
}

inline PngImage BoardImage() {
    PngImage image;
    image.width = 2;
    image.height = 2;
    image.colourType = PNG_COLOR_TYPE_RGB;
    for (const Rgb& c : {BOARD_UPPER_LEFT, BOARD_UPPER_RIGHT, BOARD_LOWER_LEFT, BOARD_LOWER_RIGHT})
        for (int v : c) image.data.push_back((unsigned char)v);
    return image;
}

inline PngImage PieceImage() {
    PngImage image;
    image.width = 12;
    image.height = 4;
    image.colourType = PNG_COLOR_TYPE_RGBA;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            bool corner = x % 2 == 0 && y % 2 == 0;
            Rgb c = PieceColour(x / 2, y / 2);
            image.data.insert(image.data.end(),
                             {(unsigned char)c[0], (unsigned char)c[1], (unsigned char)c[2],
                              (unsigned char)(corner ? 255 : 0)});
        }
    }
    return image;
}

// The window pixel under board point (bx, by) of section, read back.
inline Rgb BoardPixel(const CSectionBoard& section, float bx, float by) {
    int bottom = windowManager->height - section.height - section.y;
    int px = section.x + (int)(bx * section.width / 8.0f);
    int py = bottom + (int)(by * section.height / 8.0f);
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

inline ::testing::AssertionResult NearColour(const Rgb& actual, const Rgb& expected) {
    for (int i = 0; i < 3; ++i)
        if (abs(actual[i] - expected[i]) > 2)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << "," << actual[1] << "," << actual[2]
                   << ") instead of (" << expected[0] << "," << expected[1] << ","
                   << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

#endif
