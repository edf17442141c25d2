/*
 * Plays scripts of timed writes by several relays and the launcher into one CSharedOutput, and
 * compares the text that reaches a recorder behind it. Program text goes through a relay's Feed
 * and then Relay, the launcher's own through Write, while PassDue and PassAll release what waits.
 * Times are computed from one start value and handed in, so nothing here sleeps. The second test
 * follows MsUntilDue through the same cycle of open line, waiting text and release.
 */
#include "programs/launcher/shared_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/text_output.h"
#include "programs/launcher/output_relay.h"

namespace {

using Clock = CSharedOutput::Clock;
using std::chrono::milliseconds;

// What reaches the descriptor, as one text.
class CRecorded : public CTextOutput {
public:
    using CTextOutput::Write;
    // Appending drops the borders between writes, so the cases fix the order and content of the
    // text but not how many writes carry it.
    void Write(const char* text, size_t size) override { shown.append(text, size); }
    std::string shown;
};

const int HOLD = CSharedOutput::HOLD_MS;
// Negative, so that they can't be taken for a relay's index, which starts at 0.
enum { kOwn = -1, kDue = -2, kPassAll = -3 };

// Something that happens at a time: a program writes (its relay's index),
// the launcher writes its own text, the loop passes on what is due, or all
// that waits is passed on.
struct CEvent {
    int who;
    std::string text;
    // Counted from the start of the case; own writes and kPassAll take no time and ignore it.
    int atMs;
};

struct CSharedCase {
    const char* what;
    std::vector<std::string> prefixes;  // one relay each
    std::vector<CEvent> events;
    std::string shown;
};

TEST(SharedOutput, EachLineIsOneWriters)
{
    // The case that uses it adds a newline, which brings the waiting text to at least MAX_HELD + 1
    // bytes, just past the bound.
    const std::string longLine(CSharedOutput::MAX_HELD, 'x');
    // In the hold case black's line starts to wait at 10, so the hold ends at 10 + HOLD, not at
    // HOLD. White's prompt then gets a line end it never wrote, black's line follows, and "4000"
    // opens a new line with white's prefix again.
    const CSharedCase cases[] = {
        {"a whole line of another waits for the open line's end",
         {"white: ", "black: "},
         {{0, "Connection to ", 0}, {1, "Connection to :31 lost.\n", 0}, {0, ":30 lost.\n", 1}},
         "white: Connection to :30 lost.\nblack: Connection to :31 lost.\n"},
        {"what waited comes between the open line's end and the next line read with it",
         {"white: ", "black: "},
         {{0, "a", 0}, {1, "b\n", 0}, {0, " end\nnext", 1}, {0, " line\n", 2}},
         "white: a end\nblack: b\nwhite: next line\n"},
        {"a writer's own lines do not wait for it",
         {"white: ", "black: "},
         {{0, "one", 0}, {0, " line\nand ", 0}, {0, "another\n", 0}},
         "white: one line\nwhite: and another\n"},
        {"past the hold the open line is ended and its rest comes on a line of its own",
         {"white: ", "black: "},
         {{0, "Entrez le port: ", 0},
          {1, "Je suis la\n", 10},
          {kDue, "", 10 + HOLD - 1},
          {kDue, "", 10 + HOLD},
          {0, "4000\n", 10 + HOLD + 1}},
         "white: Entrez le port: \nblack: Je suis la\nwhite: 4000\n"},
        {"without a prefix, a line end right after the break makes no empty line",
         {""},
         {{0, "Invalid port", 0},
          {kOwn, "velmora: gone\n", 0},
          {kDue, "", HOLD},
          {0, "\n", HOLD},
          {0, "next\n", HOLD}},
         "Invalid port\nvelmora: gone\nnext\n"},
        {"several wait: each writer's text in order, the open line's writer first",
         {"white: ", "black: ", "referee: "},
         {{0, "w", 0},
          {1, "b-start ", 1},
          {2, "r line\n", 2},
          {1, "b-end\n", 3},
          {0, " w-end\n", 4}},
         "white: w w-end\nblack: b-start b-end\nreferee: r line\n"},
        {"more than may wait ends the open line at once",
         {"white: ", "black: "},
         {{0, "w", 0}, {1, longLine + "\n", 0}},
         "white: w\nblack: " + longLine + "\n"},
        {"the launcher's own line waits for a program's open line",
         {"white: "},
         {{0, "Entrez: ", 0}, {kOwn, "velmora: the display went away.\n", 0}, {0, "ok\n", 1}},
         "white: Entrez: ok\nvelmora: the display went away.\n"},
        {"at the end everything that waits is passed on, the open line ended",
         {"white: ", "black: "},
         {{0, "w", 0}, {1, "b\n", 0}, {1, "c", 0}, {kPassAll, "", 0}},
         "white: w\nblack: b\nblack: c"},
    };
    for (const CSharedCase& c : cases) {
        SCOPED_TRACE(c.what);
        CRecorded recorded;
        std::vector<COutputRelay> relays;
        // All relays are made before the first event, so growth of the vector can't move one while
        // the shared output is using it.
        for (const std::string& prefix : c.prefixes)
            relays.emplace_back(prefix, std::vector<std::string>{});
        {
            // The inner block destroys the shared output before the last check: its end must
            // neither repeat nor lose text. The recorder is declared outside and outlives it.
            CSharedOutput shared(recorded);
            const Clock::time_point start = Clock::now();
            for (const CEvent& event : c.events) {
                const Clock::time_point at = start + milliseconds(event.atMs);
                if (event.who >= 0)
                    shared.Relay(relays[(size_t)event.who],
                                 relays[(size_t)event.who].Feed(event.text), at);
                else if (event.who == kOwn)
                    shared.Write(event.text);
                else if (event.who == kDue)
                    shared.PassDue(at);
                else
                    shared.PassAll();
            }
            EXPECT_EQ(recorded.shown, c.shown);
        }
        EXPECT_EQ(recorded.shown, c.shown) << "passed on at the end";
    }
}

// The result is -1 when nothing waits, else the milliseconds left, never below 0, so that overdue
// text can't be mistaken for none.
TEST(SharedOutput, TellsWhenWhatWaitsIsDue)
{
    CRecorded recorded;
    COutputRelay white("white: ", {}), black("black: ", {});
    CSharedOutput shared(recorded);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(shared.MsUntilDue(start), -1);
    shared.Relay(white, white.Feed("prompt: "), start);
    EXPECT_EQ(shared.MsUntilDue(start), -1) << "nothing waits";
    shared.Relay(black, black.Feed("line\n"), start + milliseconds(10));
    // The hold runs from when black's line began to wait, at 10, not from white's prompt at 0. At
    // 110, 100 of it are used up, which leaves HOLD - 100.
    EXPECT_EQ(shared.MsUntilDue(start + milliseconds(10)), HOLD);
    EXPECT_EQ(shared.MsUntilDue(start + milliseconds(110)), HOLD - 100);
    EXPECT_EQ(shared.MsUntilDue(start + milliseconds(10 + 2 * HOLD)), 0);
    // Exactly at the end of the hold counts as due. White's line is ended, black's passes, and
    // with nothing left waiting the answer is -1 again.
    shared.PassDue(start + milliseconds(10 + HOLD));
    EXPECT_EQ(shared.MsUntilDue(start + milliseconds(10 + HOLD)), -1);
    EXPECT_EQ(recorded.shown, "white: prompt: \nblack: line\n");
}

}  // namespace
