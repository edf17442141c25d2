// The text stream: line feeds, buffer handling and the drawn pixels.

#include <vector>

#include <GL/glut.h>
#include <gtest/gtest.h>

#include "tests/support/glut_test_env.h"
#include "window/win_stream.h"

namespace {

struct LineFeedCase {
    int y;
    int font;
    float spacing;
    const char* text;
    int expectedY;
};

class WinStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int w = glutGet(GLUT_WINDOW_WIDTH);
        int h = glutGet(GLUT_WINDOW_HEIGHT);
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, w, 0, h);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Pixels of colour (r, g, b) in the window rectangle [x0, x1) x [y0, y1).
    int CountPixels(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g,
                    unsigned char b)
    {
        std::vector<unsigned char> pixels((size_t)(x1 - x0) * (y1 - y0) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (size_t i = 0; i < pixels.size(); i += 3)
            if (pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b)
                ++count;
        return count;
    }
};

TEST_F(WinStreamTest, LineFeedMovesDownByTruncatedHeight)
{
    const LineFeedCase cases[] = {
        {100, 0, 1.0f, "A\nB", 85}, {10, 0, 1.5f, "x\ny", -12},  // 10 - 22.5 = -12.5, toward zero
        {5, 1, 0.5f, "\n", -1},  // 5 - 6.5 = -1.5: truncation, not floor
        {0, 3, 1.0f, "\n\n", -48},  {100, 6, 1.0f, "no line feed", 100},
    };
    for (const LineFeedCase& c : cases) {
        CWinStream stream;
        stream.font = c.font;
        stream.lineSpacing = c.spacing;
        stream.SetPosition(10, c.y);
        stream << c.text;
        stream.Draw();
        EXPECT_EQ(stream.y, c.expectedY) << "text \"" << c.text << "\" from y " << c.y;
        EXPECT_EQ(stream.x, 10);
    }
}

TEST_F(WinStreamTest, DrawEmptiesTheBufferAndUndrawnTextStays)
{
    CWinStream stream;
    stream << "kept " << 42;
    EXPECT_EQ(stream.str(), "kept 42");
    stream.Draw();
    EXPECT_EQ(stream.str(), "");
    stream << "next";
    EXPECT_EQ(stream.str(), "next");  // starts in an empty buffer
    stream.SetPosition(0, 50);
    stream.Draw();
    stream.Draw();  // only the NUL: no line feed, y stays
    EXPECT_EQ(stream.y, 50);
    EXPECT_EQ(stream.str(), "");
}

// How far "Wij" moves the raster position in font: a different width in
// each of the seven fonts.
int WidthOfWij(void* font)
{
    return glutBitmapLength(font, reinterpret_cast<const unsigned char*>("Wij"));
}

// Window x of the raster position, where the next character would go.
int RasterX()
{
    GLfloat position[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    return (int)position[0];
}

// A new stream writes opaque white, single-spaced, in the 9 by 15 font: its
// text shows in full over the blending the main window draws with.
TEST_F(WinStreamTest, NewStreamWritesOpaqueWhiteSingleSpacedInTheFirstFont)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CWinStream stream;
    stream.SetPosition(10, 100);
    stream << "Wij";
    stream.Draw();
    EXPECT_EQ(RasterX(), 10 + WidthOfWij(GLUT_BITMAP_9_BY_15));
    stream << "\n";
    stream.Draw();
    EXPECT_EQ(stream.y, 85);
    glFinish();
    glDisable(GL_BLEND);
    EXPECT_GT(CountPixels(10, 100, 37, 115, 255, 255, 255), 10);
    EXPECT_EQ(CountPixels(10, 100, 37, 115, 128, 128, 128), 0);
}

// Font k draws in the k-th GLUT bitmap font, and a line feed moves down by
// that font's height.
TEST_F(WinStreamTest, EachFontDrawsInItsGlutFontAndFeedsItsHeight)
{
    struct FontCase {
        void* glutFont;
        int height;
    };
    const FontCase fonts[7] = {
        {GLUT_BITMAP_9_BY_15, 15},        {GLUT_BITMAP_8_BY_13, 13},
        {GLUT_BITMAP_TIMES_ROMAN_10, 10}, {GLUT_BITMAP_TIMES_ROMAN_24, 24},
        {GLUT_BITMAP_HELVETICA_10, 10},   {GLUT_BITMAP_HELVETICA_12, 12},
        {GLUT_BITMAP_HELVETICA_18, 18},
    };
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(::testing::Message() << "font " << k);
        CWinStream stream;
        stream.font = k;
        stream.SetPosition(10, 200);
        stream << "Wij";
        stream.Draw();
        EXPECT_EQ(RasterX(), 10 + WidthOfWij(fonts[k].glutFont));
        stream << "\n";
        stream.Draw();
        EXPECT_EQ(stream.y, 200 - fonts[k].height);
    }
}

// "H\nH" from (10, 100): the first H on the line at 100, the second on the
// line at 85 under it, in the stream's colour.
TEST_F(WinStreamTest, DrawnLinesLandOnTheirRows)
{
    CWinStream stream;
    stream.SetColour(1.0f, 0.0f, 0.0f, 1.0f);
    stream.SetPosition(10, 100);
    stream << "H\nH";
    stream.Draw();
    glFinish();
    EXPECT_GT(CountPixels(10, 100, 19, 112, 255, 0, 0), 10);
    EXPECT_GT(CountPixels(10, 85, 19, 97, 255, 0, 0), 10);
    EXPECT_EQ(CountPixels(10, 97, 19, 100, 255, 0, 0), 0);  // gap between lines
    EXPECT_EQ(CountPixels(19, 80, 60, 120, 255, 0, 0), 0);  // one column only
}

// Apply sets the colour before the raster position, so the text takes the
// stream's colour even when GL's current colour was another.
TEST_F(WinStreamTest, ApplyGivesTextTheStreamColour)
{
    CWinStream stream;
    stream.colour[0] = 0.0f;
    stream.colour[1] = 0.0f;
    stream.colour[2] = 1.0f;
    stream.x = 30;
    stream.y = 200;
    glColor3f(1.0f, 0.0f, 0.0f);
    stream.Apply();
    stream << "W";
    stream.Draw();
    glFinish();
    EXPECT_GT(CountPixels(30, 200, 39, 212, 0, 0, 255), 10);
    EXPECT_EQ(CountPixels(30, 200, 39, 212, 255, 0, 0), 0);
}

// Without a line feed the text runs along one line from the raster position.
TEST_F(WinStreamTest, TextWithoutLineFeedStaysOnOneLine)
{
    CWinStream stream;
    stream.SetPosition(40, 300);
    stream << "HHHH";
    stream.Draw();
    glFinish();
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(CountPixels(40 + 9 * i, 300, 49 + 9 * i, 312, 255, 255, 255), 10) << i;
    EXPECT_EQ(CountPixels(40, 285, 80, 300, 255, 255, 255), 0);
}

}  // namespace
