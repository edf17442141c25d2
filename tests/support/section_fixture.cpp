/*
 * Supplies the fixture images with their expected colours, and maps board squares and points to
 * pixels. The images are built from the same constants and colour functions that a test can
 * compare pixels with, so the two stay in step. SectionImagesTest writes both images to its
 * temporary directory before each test.
 */
#include "tests/support/section_fixture.h"

#include "window/window_manager.h"

Rgb BoardColour(int c, int r)
{
    if (r % 2 == 0)
        return c % 2 == 0 ? BOARD_LOWER_LEFT : BOARD_LOWER_RIGHT;
    return c % 2 == 0 ? BOARD_UPPER_LEFT : BOARD_UPPER_RIGHT;
}

Rgb PieceColour(int kind, int colour)
{
    // For kinds 0 to 5 and colours 0 and 1 the first component runs from 100 to 230, so it fits in
    // a byte.
    return {100 + 20 * kind + 30 * colour, colour == 0 ? 40 : 160, 200};
}

PngImage BoardImage()
{
    PngImage image;
    image.width = 2;
    image.height = 2;
    image.colourType = PNG_COLOR_TYPE_RGB;
    for (const Rgb& c : {BOARD_UPPER_LEFT, BOARD_UPPER_RIGHT, BOARD_LOWER_LEFT, BOARD_LOWER_RIGHT})
        for (int v : c)
            image.data.push_back((unsigned char)v);
    return image;
}

PngImage PieceImage()
{
    PngImage image;
    image.width = 12;
    image.height = 4;
    image.colourType = PNG_COLOR_TYPE_RGBA;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Pixel (4, 2) is the opaque corner of kind 2, colour 1; its neighbour (5, 2) has the
            // same colour but alpha 0.
            bool corner = x % 2 == 0 && y % 2 == 0;
            Rgb c = PieceColour(x / 2, y / 2);
            image.data.insert(image.data.end(),
                              {(unsigned char)c[0], (unsigned char)c[1], (unsigned char)c[2],
                               (unsigned char)(corner ? 255 : 0)});
        }
    }
    return image;
}

Rgb BoardPixel(const CSectionBoard& section, float bx, float by)
{
    // Turns the section's distance from the window's top into one from the bottom: window height
    // 600, section height 400 and y 50 give 150.
    int bottom = windowManager->height - section.height - section.y;
    int px = section.x + (int)(bx * section.width / 8.0f);
    int py = bottom + (int)(by * section.height / 8.0f);
    return BackPixel(px, py);
}

// With side 800, column 3 gives 300 + 50 = 350; row 0 is the lowest, so its y is 700 + 50 = 750.
int SquarePixelX(int side, int column) { return column * side / 8 + side / 16; }
int SquarePixelY(int side, int row) { return (7 - row) * side / 8 + side / 16; }

void SectionImagesTest::SetUp()
{
    boardFile = dir.File("board.png");
    pieceFile = dir.File("pieces.png");
    ASSERT_TRUE(WritePng(boardFile, BoardImage()));
    ASSERT_TRUE(WritePng(pieceFile, PieceImage()));
}
