/*
 * Turns an in-memory description of an image into a PNG file, and moves whole files to and from
 * byte vectors so that a test can alter what was written. Failures come back as a false result, an
 * empty vector or an empty path rather than as a test failure, so callers check them. The
 * directory object must outlive the use of the paths it hands out, since its destructor deletes
 * what lies under them.
 */
#ifndef TESTS_GLPNG_PNG_FIXTURE_H
#define TESTS_GLPNG_PNG_FIXTURE_H

// Small PNG files written with libpng into a private temporary directory.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::vector<png_byte> trnsAlpha;   // palette tRNS
    bool hasTrnsColour = false;        // grey/RGB tRNS
    png_color_16 trnsColour = {};
    double gamma = 0.0;                // gAMA chunk when positive
};

// Gives true only once the file is closed without error. The image's height must not be 0, because
// the row size is found by dividing by it.
inline bool WritePng(const std::string& path, const PngImage& image) {
    FILE* fp = fopen(path.c_str(), "wb");
    if (fp == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this one branch releases the structures and
    // the file for each libpng call that follows.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), (int)image.palette.size());
    if (!image.trnsAlpha.empty())
        png_set_tRNS(png, info, image.trnsAlpha.data(), (int)image.trnsAlpha.size(), nullptr);
    if (image.hasTrnsColour) png_set_tRNS(png, info, nullptr, 0, &image.trnsColour);
    if (image.gamma > 0.0) png_set_gAMA(png, info, image.gamma);
    png_write_info(png, info);
    // The row size comes from the data, not from the width and bit depth, so data must hold
    // exactly height equal rows: 2 x 2 RGB at 8 bits is 12 bytes, 6 a row.
    size_t rowBytes = image.data.size() / image.height;
    for (int row = 0; row < image.height; ++row)
        png_write_row(png, image.data.data() + row * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a write that fails this late also gives false.
    return fclose(fp) == 0;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

// A directory of its own under $TMPDIR (or /tmp), removed with its files.
class CTempDir {
public:
    CTempDir() {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/pngtest-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with its own
        // terminating zero.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) path = buffer.data();
    }
    ~CTempDir() {
        // With an error code, remove_all does not throw a filesystem_error out of the destructor.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the same directory while the other object still uses it.
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

#endif
