/*
 * Reads single pixels back from the current GL context and compares colours with a small
 * tolerance, so that a test need not expect exact rounding.
 */
#include "tests/support/window_pixels.h"

#include <cstdlib>

#include <GL/gl.h>

Rgb BackPixel(int px, int py)
{
    unsigned char p[3] = {0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult NearColour(const Rgb& actual, const Rgb& expected)
{
    // A difference of 2 passes and 3 fails; the first component outside ends the loop.
    for (int i = 0; i < 3; ++i)
        if (abs(actual[i] - expected[i]) > 2)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << "," << actual[1] << "," << actual[2] << ") instead of ("
                   << expected[0] << "," << expected[1] << "," << expected[2] << ")";
    return ::testing::AssertionSuccess();
}
