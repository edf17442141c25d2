#ifndef TESTS_SUPPORT_SECTION_FIXTURE_H
#define TESTS_SUPPORT_SECTION_FIXTURE_H

// Fixture images for the board section, and where its squares and board
// points lie in the window.

#include <string>

#include <gtest/gtest.h>

#include "board_view/section_board.h"
#include "tests/support/png_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_pixels.h"

// The board image is 2 x 2 pixels, one colour per quarter.
const Rgb BOARD_UPPER_LEFT = {0, 0, 255};
const Rgb BOARD_UPPER_RIGHT = {0, 255, 0};
const Rgb BOARD_LOWER_LEFT = {255, 255, 0};
const Rgb BOARD_LOWER_RIGHT = {0, 255, 255};

// Square (c, r) shows the lower-left quarter when both are even, and so on.
Rgb BoardColour(int c, int r);

// The piece image is 12 x 4 pixels: cells of 2 x 2, kind by column, white
// in the upper row. Each cell's upper-left pixel is opaque in this colour;
// its other three pixels are transparent.
Rgb PieceColour(int kind, int colour);

PngImage BoardImage();
PngImage PieceImage();

// The window pixel under board point (bx, by) of section, read back.
Rgb BoardPixel(const CSectionBoard& section, float bx, float by);

// The pixel near the middle of square (column, row) of a section side pixels
// square, from the section's top-left corner, y downwards as GLUT gives it.
int SquarePixelX(int side, int column);
int SquarePixelY(int side, int row);

// A test with the fixture's board and piece images in files of its own.
class SectionImagesTest : public ::testing::Test {
protected:
    void SetUp() override;

    CTempDir dir;
    std::string boardFile;
    std::string pieceFile;
};

#endif
