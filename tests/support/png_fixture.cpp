/*
 * Writes PNG files in two ways. WritePng passes the caller's rows through libpng, while
 * WriteBlankPng puts the file together byte by byte. The blank path joins DeflateZeros pieces into
 * one zlib stream, cuts that into IDAT chunks with AppendChunk and writes the whole file from
 * memory at the end.
 */
#include "tests/support/png_fixture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include <zlib.h>

bool WritePng(const std::string& path, const PngImage& image)
{
    FILE* fp = fopen(path.c_str(), "wb");
    if (fp == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error in a later call by jumping back here, where its structs and the file
    // are released.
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
    if (image.hasTrnsColour)
        png_set_tRNS(png, info, nullptr, 0, &image.trnsColour);
    if (image.gamma > 0.0)
        png_set_gAMA(png, info, image.gamma);
    // Writes the header and the optional chunks, so they must all be set by now.
    png_write_info(png, info);
    // 12 bytes for 2 rows make 6 bytes a row; height must not be 0.
    size_t rowBytes = image.data.size() / image.height;
    for (int row = 0; row < image.height; ++row)
        png_write_row(png, image.data.data() + row * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the file as late as here.
    return fclose(fp) == 0;
}

namespace {

// Most significant byte first, as PNG and zlib want it: 0x00000102 gives 0, 0, 1, 2.
void Append32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(value >> shift));
}

void AppendChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data,
                 size_t size)
{
    // The length counts the data alone, while the CRC covers type and data.
    Append32(out, (uint32_t)size);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0)
        crc = crc32(crc, data, (uInt)size);  // a null data would restart it
    Append32(out, (uint32_t)crc);
}

// Raw deflate data for zeros zero bytes, ended by flush: Z_FULL_FLUSH leaves
// a piece that decodes the same wherever it stands, Z_FINISH ends a stream.
std::vector<unsigned char> DeflateZeros(size_t zeros, int flush)
{
    z_stream z = {};
    // Negative window bits give raw deflate, without the zlib header and checksum, which may not
    // stand between joined pieces.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> in(zeros);
    std::vector<unsigned char> out(deflateBound(&z, zeros) + 64);
    z.next_in = in.data();
    z.avail_in = (uInt)zeros;
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

bool WriteBlankPng(const std::string& path, const PngImage& image, BlankData data)
{
    int channels = image.colourType == PNG_COLOR_TYPE_GRAY         ? 1
                   : image.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                   : image.colourType == PNG_COLOR_TYPE_RGB        ? 3
                                                                   : 4;
    // Rounded up to whole bytes: 5 grey pixels of 1 bit give (5 + 7) / 8 = 1. The product is taken
    // in 64 bits, as very wide rows need more than 32.
    uint64_t rowBytes = ((uint64_t)(uint32_t)image.width * channels * image.bitDepth + 7) / 8;
    uint64_t total = (uint64_t)(uint32_t)image.height * (1 + rowBytes);  // a filter byte a row
    std::vector<unsigned char> stream = {0x78, 0xDA};                    // zlib header
    if (data == BlankData::kComplete) {
        const size_t block = 64 * 1024;
        std::vector<unsigned char> piece = DeflateZeros(block, Z_FULL_FLUSH);
        // A total of 150000 bytes takes the 64 KiB piece 2 times and leaves 18928 for the last
        // one.
        for (uint64_t n = total / block; n > 0; --n)
            stream.insert(stream.end(), piece.begin(), piece.end());
        // Needed even when nothing is left over, since Z_FINISH marks the last block.
        std::vector<unsigned char> last = DeflateZeros(total % block, Z_FINISH);
        stream.insert(stream.end(), last.begin(), last.end());
        // Adler-32 of zero bytes: the byte sum stays 1, the running sum is n.
        Append32(stream, (uint32_t)((total % 65521) << 16 | 1));
    } else {
        // A sync flush writes out all its input without marking a last block, so the stream just
        // stops.
        std::vector<unsigned char> first = DeflateZeros(total < 4096 ? total : 4096, Z_SYNC_FLUSH);
        stream.insert(stream.end(), first.begin(), first.end());
    }
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    Append32(header, (uint32_t)image.width);
    Append32(header, (uint32_t)image.height);
    header.insert(header.end(),
                  {(unsigned char)image.bitDepth, (unsigned char)image.colourType, 0, 0, 0});
    AppendChunk(file, "IHDR", header.data(), header.size());
    const size_t chunkLimit = 1 << 20;
    for (size_t at = 0; at < stream.size(); at += chunkLimit)
        AppendChunk(file, "IDAT", stream.data() + at,
                    stream.size() - at < chunkLimit ? stream.size() - at : chunkLimit);
    AppendChunk(file, "IEND", nullptr, 0);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), (std::streamsize)file.size());
    return out.good();
}
