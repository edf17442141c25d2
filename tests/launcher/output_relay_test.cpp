/*
 * Plays a program's output into a COutputRelay chunk by chunk and compares what it passes on. The
 * relay keeps state between calls, since a prompt or a line may be split over several chunks, so
 * each case needs its own object and a Finish after the last Feed.
 */
#include "programs/launcher/output_relay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two of the prompts have no line end, so they have to be recognised before a line is complete.
// All three begin with "Entrez le ", which leaves the relay undecided until the next letter.
const std::string PORT_PROMPT = "Entrez le port a ecouter: ";
const std::string HOST_PROMPT = "Entrez le IP auquel se connecter:\n";
const std::string CLIENT_PORT_PROMPT = "Entrez le port auquel se connecter: ";

struct CRelayCase {
    const char* what;
    std::string prefix;
    std::vector<std::string> prompts;
    std::vector<std::string> chunks;  // as the program's writes arrive
    std::string shown;                // all that is passed on, Finish included
};

TEST(OutputRelay, PrefixesLinesAndDropsAnsweredPrompts)
{
    // With a prefix, empty lines are dropped: "Je suis x\n\n" would come out as one line. "Entrez
    // le pion" matches the port prompt up to the "p"; the "i" settles that it is not one, and the
    // held text must then appear in full after the prefix.
    const CRelayCase cases[] = {
        {"a server's whole transcript, its prompt answered",
         "white: ",
         {PORT_PROMPT},
         {PORT_PROMPT, "Je suis \"h\" a 1.2.3.4\n\n", "Connection recu de 127.0.0.1\n\n"},
         "white: Je suis \"h\" a 1.2.3.4\nwhite: Connection recu de 127.0.0.1\n"},
        {"a prompt split across reads",
         "white: ",
         {PORT_PROMPT},
         {"Entrez le p", "ort a ecou", "ter: Je suis x\n"},
         "white: Je suis x\n"},
        {"both client prompts answered",
         "black: ",
         {HOST_PROMPT, CLIENT_PORT_PROMPT},
         {HOST_PROMPT, CLIENT_PORT_PROMPT + "Je suis x\n"},
         "black: Je suis x\n"},
        {"the host answered, the port prompt left for the user, shown at once",
         "",
         {HOST_PROMPT},
         {HOST_PROMPT, CLIENT_PORT_PROMPT},
         CLIENT_PORT_PROMPT},
        {"a prompt's text later in a line is the program's own",
         "computer: ",
         {PORT_PROMPT},
         {"said: " + PORT_PROMPT + "\n"},
         "computer: said: " + PORT_PROMPT + "\n"},
        {"a line that starts like a prompt and differs",
         "white: ",
         {PORT_PROMPT},
         {"Entrez le pion\n"},
         "white: Entrez le pion\n"},
        {"no prefix: empty lines stay, as the program wrote them",
         "",
         {},
         {"a\n\nb\n"},
         "a\n\nb\n"},
        {"an unfinished last line gets its line end when prefixed",
         "referee: ",
         {},
         {"1. e4", " e5"},
         "referee: 1. e4 e5\n"},
        {"an unfinished last line without prefix is left as it is",
         "",
         {},
         {"Invalid port"},
         "Invalid port"},
        {"a prompt prefix held at the end is shown when the stream ends",
         "white: ",
         {PORT_PROMPT},
         {"Entrez le "},
         "white: Entrez le \n"},
    };
    for (const CRelayCase& c : cases) {
        COutputRelay relay(c.prefix, c.prompts);
        std::string shown;
        for (const std::string& chunk : c.chunks)
            shown += relay.Feed(chunk);
        // Finish brings out text still held as a possible prompt, so "Entrez le " is not lost when
        // the stream ends there.
        shown += relay.Finish();
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST(OutputRelay, PassesOnEachByteAsItComes)
{
    // Nothing of a line that cannot be a prompt waits for its line end.
    COutputRelay relay("black: ", {HOST_PROMPT});
    EXPECT_EQ(relay.Feed("En"), "");  // could still be the prompt
    // The "d" rules out "Entrez", so the two held letters come out with it, after the prefix.
    EXPECT_EQ(relay.Feed("d"), "black: End");
    // The line has already begun, so the prefix is not repeated.
    EXPECT_EQ(relay.Feed(" of"), " of");
    EXPECT_EQ(relay.Feed("\n"), "\n");
    // Nothing is held and the last line is complete, so no line end is added.
    EXPECT_EQ(relay.Finish(), "");
}

}  // namespace
