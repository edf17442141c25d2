// Cutting a stream into lines, whatever pieces it arrives in.
#include "events/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/allocations.h"

namespace {

// What a splitter handed on, one entry a piece: "line:TEXT" or "long:TEXT".
std::vector<std::string> Split(const std::string& stream, size_t most, size_t piece,
                               bool* inside = nullptr)
{
    // One splitter takes the whole stream, since a line begun in one piece may end in a later one.
    CLineSplitter splitter(most);
    std::vector<std::string> got;
    // The last piece is cut to what is left: 10 bytes in pieces of 4 go in as 4, 4 and 2. A piece
    // of 0 would never advance, and an empty stream makes no call at all.
    for (size_t at = 0; at < stream.size(); at += piece)
        splitter.Take(stream.data() + at, std::min(piece, stream.size() - at),
                      [&](CLineSplitter::EPiece kind, std::string_view text) {
                          // Copies the text into a string of its own, so the result does not
                          // depend on how long the view stays valid.
                          got.push_back((kind == CLineSplitter::EPiece::kLine ? "line:" : "long:")
                                        + std::string(text));
                      });
    // Asked only after the last piece, when it tells whether the stream stopped before a line end.
    if (inside)
        *inside = splitter.InsideLine();
    return got;
}

TEST(LineSplitter, LinesAndTooLongOnesWhateverThePieces)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::string stream;
        // The line end does not count towards it: with 8, 12345678 is a line, while 123456789 is
        // reported as long with its first 8 bytes and the ninth is dropped.
        size_t most;
        Lines pieces;
        bool inside;  // the stream ends inside a line
    } cases[] = {
        {"nothing", "", 8, {}, false},
        {"one line", "abc\n", 8, {"line:abc"}, false},
        {"lines, an empty one among them", "a\n\nbc\n", 8, {"line:a", "line:", "line:bc"}, false},
        {"an unended line is not handed on", "a\nbcd", 8, {"line:a"}, true},
        {"a line of exactly the most bytes",
         "12345678\nx\n",
         8,
         {"line:12345678", "line:x"},
         false},
        {"a line one byte too long, then a good one",
         "123456789\nok\n",
         8,
         {"long:12345678", "line:ok"},
         false},
        {"a line far too long is reported once",
         std::string(50, 'z') + "\nok\n",
         8,
         {"long:zzzzzzzz", "line:ok"},
         false},
        {"a line too long without its end yet",
         "ok\n" + std::string(20, 'q'),
         8,
         {"line:ok", "long:qqqqqqqq"},
         true},
        {"two lines too long in a row",
         std::string(9, 'a') + "\n" + std::string(9, 'b') + "\n",
         8,
         {"long:aaaaaaaa", "long:bbbbbbbb"},
         false},
        {"a carriage return is part of the line", "a\r\n", 8, {"line:a\r"}, false},
        {"nul bytes are kept", std::string("a\0b\n", 4), 8, {std::string("line:a\0b", 8)}, false},
    };
    for (const auto& c : cases) {
        // Starting at 1 puts a cut at every place in the stream. The extra 1 at the end tries a
        // piece larger than the stream, and gives the empty stream its single pass.
        for (size_t piece = 1; piece <= c.stream.size() + 1; ++piece) {
            bool inside = false;
            EXPECT_EQ(c.pieces, Split(c.stream, c.most, piece, &inside))
                << c.what << ", in pieces of " << piece;
            EXPECT_EQ(c.inside, inside) << c.what << ", in pieces of " << piece;
        }
    }
}

// However long a line, the splitter keeps no more than the most it takes,
// and the lines after it come through.
TEST(LineSplitter, MemoryStaysBoundedByTheLongestLine)
{
    const size_t most = 64 * 1024;
    CLineSplitter splitter(most);
    // Read after the splitter is built and before chunk is, so the differences below include
    // chunk's buffer but not what the constructor allocated.
    const size_t before = LiveBytes();
    const std::string chunk(4096, 'x');
    int tooLong = 0;
    size_t peak = 0;
    // Only adds 0 or 1 and stores no text, so the callback does not add to the memory being
    // measured.
    const auto count = [&](CLineSplitter::EPiece kind, std::string_view) {
        tooLong += kind == CLineSplitter::EPiece::kTooLong;
    };
    for (int i = 0; i < 4096; ++i) {  // 16 MiB without a line end
        splitter.Take(chunk.data(), chunk.size(), count);
        // Sampled between calls, so it sees what is kept from one Take to the next. The
        // subtraction is unsigned: a figure below before would wrap to a huge peak and fail the
        // check.
        peak = std::max(peak, LiveBytes() - before);
    }
    // Sixteen chunks make exactly 65536 bytes, which is still allowed; the line is too long from
    // the seventeenth on, and the thousands of calls after that must not report it again.
    EXPECT_EQ(1, tooLong);
    EXPECT_LE(peak, most + 1024);
    std::vector<std::string> after;
    // The 10 bytes hold two line ends. The first closes the overlong line, so tail is dropped with
    // it, and next is the first line to be handed on.
    splitter.Take("tail\nnext\n", 10,
                  [&](CLineSplitter::EPiece, std::string_view line) { after.emplace_back(line); });
    EXPECT_EQ((std::vector<std::string>{"next"}), after);
}

}  // namespace
