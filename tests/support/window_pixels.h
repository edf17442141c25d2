#ifndef TESTS_SUPPORT_WINDOW_PIXELS_H
#define TESTS_SUPPORT_WINDOW_PIXELS_H

// Reading back what was drawn in the GLUT window.

#include <array>

#include <gtest/gtest.h>

typedef std::array<int, 3> Rgb;

// The pixel (px, py) of the back buffer, x from the left and y from the
// bottom. The back buffer is the one drawn into; a swap copies it out and
// leaves it as drawn.
Rgb BackPixel(int px, int py);

// Whether each component of actual is within 2 of expected.
::testing::AssertionResult NearColour(const Rgb& actual, const Rgb& expected);

#endif
