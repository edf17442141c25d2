/*
 * Sends text through a COutputStream into a CBoundedOutput on a pipe and compares what a reader
 * thread collects with the text expected. Each case gets a fresh pipe, and the stream, the output
 * and the write end are finished in that order before the comparison.
 */
#include "output/output_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "output/bounded_output.h"

namespace {

struct CStreamCase {
    const char* what;
    std::function<void(std::ostream&)> write;
    std::string shown;
};

// What code writing to an ostream writes reaches the descriptor as it was
// written, whether it flushes, writes long text without a flush or leaves
// text unflushed at its end.
TEST(OutputStream, PassesTheTextOn)
{
    const std::string longLine(10000, 'a');
    const CStreamCase cases[] = {
        {"lines each flushed",
         [](std::ostream& out) { out << "1. e4" << std::endl
                                     << "1... e5" << std::endl; },
         "1. e4\n1... e5\n"},
        {"a prompt flushed", [](std::ostream& out) { out << "port: " << std::flush; }, "port: "},
        {"unflushed text, passed on at the end", [](std::ostream& out) { out << "no flush\n"; },
         "no flush\n"},
        {"long text without a flush, line by line, and a line longer than it holds",
         [&](std::ostream& out) {
             for (int i = 0; i < 1000; ++i)
                 out << "move " << i << '\n';
             out << longLine << '\n';
         },
         [&] {
             std::string text;
             for (int i = 0; i < 1000; ++i)
                 text += "move " + std::to_string(i) + "\n";
             // 8890 bytes of short lines and 10001 of the long one: more than one 4096-byte read
             // can bring.
             return text + longLine + "\n";
         }()},
    };
    for (const CStreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        // Reading starts before writing, as output that nobody reads is dropped past a capacity.
        std::future<std::string> read = std::async(std::launch::async, [&] {
            std::string text;
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
                text.append(buffer, (size_t)got);
            return text;
        });
        {
            CBoundedOutput output(ends[1]);
            {
                // The inner scope destroys the stream before Close, so text it still holds reaches
                // output while that still takes it.
                COutputStream stream(output);
                c.write(stream);
                EXPECT_TRUE(stream.good());
            }
            EXPECT_TRUE(output.Close(20000));
        }
        // The reader sees the end of the text only once the write end is closed; get() before this
        // would wait forever.
        close(ends[1]);
        EXPECT_EQ(read.get(), c.shown);
        close(ends[0]);
    }
}

}  // namespace
