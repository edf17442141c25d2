#include "output/bounded_output.h"

#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ends_by_itself.h"
#include "tests/support/test_pipe.h"

namespace {

using namespace std::chrono_literals;

std::string Line(int number)
{
    char text[64];
    std::snprintf(text, sizeof text, "line %06d of the game's lines\n", number);
    return text;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, stop - at));
        at = stop;
    }
    return lines;
}

// The count of a line telling how many lines were not shown, or 0.
uint64_t NotShownCount(const std::string& line)
{
    unsigned long long count = 0;
    if (std::sscanf(line.c_str(), "(%llu line", &count) != 1)
        return 0;
    return count;
}

// line when it is one telling how many were not shown, else "".
std::string NotShownIn(const std::string& line)
{
    const uint64_t count = NotShownCount(line);
    return count > 0 && line == CBoundedOutput::NotShownLine(count) ? line : "";
}

// A line telling how many were not shown, and how many lines shown came
// before it.
struct CNotice {
    uint64_t count;
    size_t after;
};

// The shown text of lines numbered 0 to written - 1 (Line): the numbers of
// those shown, in the order shown, and the lines telling how many were not.
struct CShownLines {
    std::vector<int> numbers;
    std::vector<CNotice> notices;
    bool wellFormed = true;  // every line is one of the two, in order
};

CShownLines ReadShownLines(const std::vector<std::string>& lines, int written)
{
    CShownLines seen;
    int next = 0;
    for (const std::string& line : lines) {
        if (!NotShownIn(line).empty()) {
            seen.notices.push_back({NotShownCount(line), seen.numbers.size()});
            continue;
        }
        while (next < written && Line(next) != line)
            ++next;
        if (next == written) {
            ADD_FAILURE() << "not a line written, or out of order: " << line;
            seen.wellFormed = false;
            return seen;
        }
        seen.numbers.push_back(next++);
    }
    return seen;
}

// Each line telling what was dropped counts lines dropped before it, every
// one of them, and none dropped after it: with the ones before, it counts
// at least the lines missing before the last line shown ahead of it, and
// at most those missing before the first line shown after it. A notice
// comes once everything waiting is written, which need not be at the end:
// the lines written after it may all have fitted.
::testing::AssertionResult NoticesCountWhatWasDroppedBefore(const CShownLines& seen)
{
    // Lines missing below the i-th line shown.
    const auto missingBefore = [&seen](size_t i) { return (uint64_t)(seen.numbers[i] - (int)i); };
    uint64_t counted = 0;
    for (const CNotice& notice : seen.notices) {
        counted += notice.count;
        if (notice.after > 0 && counted < missingBefore(notice.after - 1))
            return ::testing::AssertionFailure()
                   << "a notice after line " << seen.numbers[notice.after - 1] << " counts "
                   << counted << " lines, fewer than went missing before it";
        if (notice.after < seen.numbers.size() && counted > missingBefore(notice.after))
            return ::testing::AssertionFailure()
                   << "a notice before line " << seen.numbers[notice.after] << " counts " << counted
                   << " lines, more than went missing before that line";
    }
    return ::testing::AssertionSuccess();
}

TEST(BoundedOutput, NotShownLineCountsTheLines)
{
    EXPECT_EQ(CBoundedOutput::NotShownLine(1),
              "(1 line was not shown: the output was not read.)\n");
    EXPECT_EQ(CBoundedOutput::NotShownLine(2),
              "(2 lines were not shown: the output was not read.)\n");
    EXPECT_EQ(CBoundedOutput::NotShownLine(123456),
              "(123456 lines were not shown: the output was not read.)\n");
}

TEST(BoundedOutput, EverythingIsWrittenInOrderWhenRead)
{
    CTestPipe pipe;
    std::string written;
    std::future<std::string> reader =
        std::async(std::launch::async, [&] { return pipe.ReadToEnd(); });
    {
        CBoundedOutput output(pipe.ends[1]);
        for (int i = 0; i < 20000; ++i) {
            output.Write(Line(i));
            written += Line(i);
            // A reader that keeps up with the writer loses nothing.
            if (i % 1000 == 999)
                std::this_thread::sleep_for(5ms);
        }
        output.Write("a prompt: ");
        written += "a prompt: ";
        EXPECT_TRUE(output.Close(20000));
    }
    pipe.CloseWrite();
    EXPECT_EQ(reader.get(), written);
}

// The writer of the lines is never held by a pipe nobody reads: whole lines
// past the capacity are dropped; once the reader takes everything, the lines
// shown are whole, in order, and one line says how many were not.
TEST(BoundedOutput, UnreadPipeDropsWholeLinesAndSaysHowMany)
{
    struct CCase {
        const char* what;
        size_t capacity;
        bool smallPipe;
        int lines;
    };
    const CCase cases[] = {
        {"the default capacity, a default pipe", CBoundedOutput::CAPACITY, false, 100000},
        {"a capacity of a few lines, a one-page pipe", 200, true, 1000},
        {"a capacity smaller than one line", 10, true, 50},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestPipe pipe(c.smallPipe);
        CBoundedOutput output(pipe.ends[1], c.capacity);
        ASSERT_TRUE(EndsByItself([&] {
            for (int i = 0; i < c.lines; ++i)
                output.Write(Line(i));
        }));
        std::future<std::string> reader =
            std::async(std::launch::async, [&] { return pipe.ReadToEnd(); });
        ASSERT_TRUE(output.Close(20000));
        pipe.CloseWrite();
        const std::string shown = reader.get();
        const std::vector<std::string> lines = SplitLines(shown);
        ASSERT_FALSE(lines.empty());
        // The lines shown: whole ones of those written, in the order
        // written, and the lines telling how many were not.
        const CShownLines seen = ReadShownLines(lines, c.lines);
        ASSERT_TRUE(seen.wellFormed) << shown;
        EXPECT_TRUE(NoticesCountWhatWasDroppedBefore(seen)) << shown;
        uint64_t notShown = 0;
        for (const CNotice& notice : seen.notices)
            notShown += notice.count;
        size_t shownBytes = 0;
        for (int number : seen.numbers)
            shownBytes += Line(number).size();
        EXPECT_GT(notShown, 0u);
        EXPECT_EQ(seen.numbers.size() + notShown, (uint64_t)c.lines);
        // What waited was bounded: the capacity, and what the pipe held
        // (the short lines telling what was dropped aside).
        const size_t pipeSize = c.smallPipe ? CTestPipe::SMALL_SIZE : 65536;
        EXPECT_LE(shownBytes, c.capacity + pipeSize);
    }
}

// The line telling what was dropped comes once the reader has taken what
// waited, not at the end: the lines written after it, which all fit,
// follow it with no other.
TEST(BoundedOutput, NoticeComesOnceTheReaderCatchesUp)
{
    CTestPipe pipe(true);
    CBoundedOutput output(pipe.ends[1], 200);
    const int unread = 1000, later = 3;
    ASSERT_TRUE(EndsByItself([&] {
        for (int i = 0; i < unread; ++i)
            output.Write(Line(i));
    }));
    // Read until every line written is shown or told of.
    std::string shown;
    const auto accounted = [&shown] {
        size_t count = 0;
        for (const std::string& line : SplitLines(shown))
            count += line.back() != '\n' ? 0 : NotShownIn(line).empty() ? 1 : NotShownCount(line);
        return count;
    };
    ASSERT_TRUE(EndsByItself([&] {
        while (accounted() < (size_t)unread)
            shown += pipe.ReadSome();
    }));
    for (int i = unread; i < unread + later; ++i)
        output.Write(Line(i));
    std::future<std::string> reader =
        std::async(std::launch::async, [&] { return pipe.ReadToEnd(); });
    ASSERT_TRUE(output.Close(20000));
    pipe.CloseWrite();
    shown += reader.get();
    const std::vector<std::string> lines = SplitLines(shown);
    const CShownLines seen = ReadShownLines(lines, unread + later);
    ASSERT_TRUE(seen.wellFormed) << shown;
    EXPECT_TRUE(NoticesCountWhatWasDroppedBefore(seen)) << shown;
    EXPECT_EQ(accounted(), (size_t)(unread + later));
    ASSERT_GE(lines.size(), (size_t)later);
    for (int i = 0; i < later; ++i)
        EXPECT_EQ(lines[lines.size() - later + i], Line(unread + i));
}

TEST(BoundedOutput, PromptIsWrittenAtOnce)
{
    CTestPipe pipe;
    CBoundedOutput output(pipe.ends[1]);
    output.Write("Entrez le port a ecouter: ");
    std::string shown;
    ASSERT_TRUE(EndsByItself([&] { shown = pipe.ReadSome(); }));
    EXPECT_EQ(shown, "Entrez le port a ecouter: ");
}

// A line whose start was written when its rest no longer fits is ended
// where it was cut, and counted; its rest is dropped up to its line end,
// even when room comes back meanwhile.
TEST(BoundedOutput, LineCutWhereItsRestDoesNotFit)
{
    CTestPipe pipe(true);
    const size_t capacity = 64;
    CBoundedOutput output(pipe.ends[1], capacity);
    // Fills the pipe's page and the capacity, nobody reading.
    const std::string filler(40, 'x');
    ASSERT_TRUE(EndsByItself([&] {
        for (int i = 0; i < 200; ++i)
            output.Write(filler + "\n");
    }));
    std::future<std::string> reader =
        std::async(std::launch::async, [&] { return pipe.ReadToEnd(); });
    ASSERT_TRUE(EndsByItself([&] {
        // Wait for the reader to empty everything, so the start fits.
        std::this_thread::sleep_for(200ms);
        output.Write("Start of a line");
        output.Write(std::string(capacity, 'y'));  // the rest: does not fit
        std::this_thread::sleep_for(200ms);
        output.Write("z, its end\n");  // still the same line: dropped
        output.Write("next line\n");
    }));
    ASSERT_TRUE(output.Close(20000));
    pipe.CloseWrite();
    const std::string shown = reader.get();
    const size_t cut = shown.find("Start of a line\n");
    ASSERT_NE(cut, std::string::npos) << shown;
    EXPECT_EQ(shown.find('y'), std::string::npos);
    EXPECT_EQ(shown.find('z'), std::string::npos);
    EXPECT_NE(shown.find("next line\n", cut), std::string::npos);
    const std::vector<std::string> lines = SplitLines(shown);
    // Every line ends; the notes of what was dropped count the cut line.
    uint64_t notShown = 0, filled = 0;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.back(), '\n') << line;
        notShown += NotShownCount(line);
        filled += line == filler + "\n";
    }
    EXPECT_EQ(notShown, 200 - filled + 1);
}

// What a reader that went away leaves: writes that fail, not a SIGPIPE
// that ends the program (its default action here), and nothing kept.
TEST(BoundedOutput, ReaderThatWentAwayEndsNothing)
{
    struct sigaction before;
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &byDefault, &before);
    {
        CTestPipe pipe;
        pipe.CloseRead();
        CBoundedOutput output(pipe.ends[1]);
        ASSERT_TRUE(EndsByItself([&] {
            for (int i = 0; i < 100000; ++i)
                output.Write(Line(i));
        }));
        EXPECT_TRUE(output.Close(20000));
    }
    sigaction(SIGPIPE, &before, nullptr);
}

// Nobody reads: Close gives up after its wait, the destructor too, and the
// program goes on; the writing threads stay blocked, harmlessly, and write
// what was taken before the close once somebody reads (nothing after it).
TEST(BoundedOutput, CloseGivesUpOnAnUnreadPipe)
{
    CTestPipe pipe(true);
    std::string first, second;
    for (int i = 0; i < 500; ++i) {
        first += Line(i);
        second += Line(500 + i);
    }
    ASSERT_TRUE(EndsByItself([&] {
        CBoundedOutput output(pipe.ends[1]);
        output.Write(first);
        EXPECT_FALSE(output.Close(100));
        output.Write("after the close\n");  // dropped
    }));
    ASSERT_TRUE(EndsByItself([&] {
        CBoundedOutput output(pipe.ends[1]);
        output.Write(second);
    }));
    // The two threads write their text in turns: all of it, in whatever
    // order, and then the pipe may be closed under neither.
    std::string shown;
    ASSERT_TRUE(EndsByItself([&] {
        while (shown.size() < first.size() + second.size())
            shown += pipe.ReadSome();
    }));
    EXPECT_EQ(shown.size(), first.size() + second.size());
    EXPECT_EQ(shown.find("after the close"), std::string::npos);
}

// A terminal stopped with Ctrl-S holds the writing thread alone; Ctrl-Q
// lets it drain, and the line of what was dropped follows.
TEST(BoundedOutput, TerminalStoppedWithCtrlS)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios modes;
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    modes.c_iflag |= IXON;
    modes.c_oflag &= ~OPOST;  // line ends as written
    modes.c_lflag &= ~(ECHO | ICANON);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &modes), 0);
    const char stop = 0x13, start = 0x11;
    ASSERT_EQ(write(master, &stop, 1), 1);
    const int lines = 100000;
    {
        CBoundedOutput output(slave);
        ASSERT_TRUE(EndsByItself([&] {
            for (int i = 0; i < lines; ++i)
                output.Write(Line(i));
        }));
        ASSERT_EQ(write(master, &start, 1), 1);
        std::future<std::string> reader = std::async(std::launch::async, [&] {
            std::string text;
            char buffer[65536];
            ssize_t got;
            // Up to the end of the line telling what was dropped, which
            // one read may bring in part.
            const auto told = [&text] {
                const size_t at = text.find(" not shown: ");
                return at != std::string::npos && text.find('\n', at) != std::string::npos;
            };
            while (!told() && (got = read(master, buffer, sizeof buffer)) > 0)
                text.append(buffer, (size_t)got);
            return text;
        });
        ASSERT_EQ(reader.wait_for(STUCK), std::future_status::ready);
        const std::string shown = reader.get();
        const std::vector<std::string> shownLines = SplitLines(shown);
        ASSERT_FALSE(shownLines.empty());
        EXPECT_EQ(shownLines.back(), CBoundedOutput::NotShownLine(lines - (shownLines.size() - 1)));
        EXPECT_TRUE(output.Close(20000));
    }
    close(slave);
    close(master);
}

}  // namespace
