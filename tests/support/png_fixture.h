#ifndef TESTS_SUPPORT_PNG_FIXTURE_H
#define TESTS_SUPPORT_PNG_FIXTURE_H

// PNG files for tests: small ones written with libpng, and blank ones that
// declare any size yet stay small.

#include <string>
#include <vector>

#include <png.h>

// What to write: rows of samples already in the file's own layout (16-bit
// samples big-endian), top row first.
struct PngImage {
    int width = 1;
    int height = 1;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    std::vector<unsigned char> data;
    std::vector<png_color> palette;
    std::vector<png_byte> trnsAlpha;  // palette tRNS
    bool hasTrnsColour = false;       // grey/RGB tRNS
    png_color_16 trnsColour = {};
    double gamma = 0.0;  // gAMA chunk when positive
};

bool WritePng(const std::string& path, const PngImage& image);

// How much image data a blank file holds.
enum class BlankData {
    kComplete,   // all of it: a valid file
    kTruncated,  // the first few rows, then the end: decoding fails there
};

// Writes a PNG of image.width x image.height pixels whose every sample is 0,
// in image.colourType (not a palette) and image.bitDepth; image.data is not
// used. However large the image, the file stays small: its rows are all zero
// bytes, and one compressed block of zeros is written as many times as they
// need. The header is written as given, so it may declare any size.
bool WriteBlankPng(const std::string& path, const PngImage& image, BlankData data);

#endif
