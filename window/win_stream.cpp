/*
 * Collects text through the stream operators and draws it as GLUT bitmaps from the current raster
 * position, so SetPosition or Apply comes before Draw.
 */
#include "window/win_stream.h"

#include <string>

#include <GL/glut.h>

CWinStream winStream;

CWinStream::CWinStream()
    : std::ostringstream(std::ios_base::out),
      fonts{GLUT_BITMAP_9_BY_15,        GLUT_BITMAP_8_BY_13,      GLUT_BITMAP_TIMES_ROMAN_10,
            GLUT_BITMAP_TIMES_ROMAN_24, GLUT_BITMAP_HELVETICA_10, GLUT_BITMAP_HELVETICA_12,
            GLUT_BITMAP_HELVETICA_18},
      fontHeights{15, 13, 10, 24, 10, 12, 18},
      width(100),
      height(100),
      font(0),
      x(0),
      y(0),
      colour{1.0f, 1.0f, 1.0f, 1.0f},
      lineSpacing(1.0f)
{
}

// The colour goes first: bitmap text takes the colour current when the
// raster position is set.
void CWinStream::Apply()
{
    glColor4fv(colour);
    glRasterPos2i(x, y);
}

// Text at a raster position already set keeps its old colour until the next Apply.
void CWinStream::SetColour(float red, float green, float blue, float alpha)
{
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
    colour[3] = alpha;
    glColor4fv(colour);
}

void CWinStream::SetPosition(int px, int py)
{
    x = px;
    y = py;
    Apply();
}

void CWinStream::Draw()
{
    *this << std::ends;
    const std::string text = str();
    for (char c : text) {
        if (c == '\n') {
            // Only y changes, so each line starts at the same x: font 0 with spacing 1 goes from y
            // 100 to 85.
            y = (int)(y - fontHeights[font] * lineSpacing);
            Apply();
        } else {
            glutBitmapCharacter(fonts[font], (int)(signed char)c);
        }
    }
    // Without this the next Draw would repeat the text.
    str(std::string());
}
