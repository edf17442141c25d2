// A player's name is kept as the record's tags keep it, within its bound.
#include "game/player_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlayerName, IsKeptAsTheRecordsTagsKeepItWithinItsBound)
{
    // The bound is in bytes and is checked on the cleaned name: MAX_PLAYER_NAME - 2 letters and
    // one bad byte would fit, but U+FFFD takes three bytes in place of one, which makes the name
    // one byte too long.
    const std::string longest(MAX_PLAYER_NAME, 'a');
    const struct {
        const char* name;
        std::string given;
        bool taken;
        std::string kept;
    } cases[] = {
        {"a plain name", "Anna", true, "Anna"},
        {"UTF-8 kept", "J\xC3\xBCrgen M\xC3\xBCller", true, "J\xC3\xBCrgen M\xC3\xBCller"},
        {"an engine's name", "Stockfish 15.1 (level 5)", true, "Stockfish 15.1 (level 5)"},
        {"control characters dropped", "An\x1b[2Jna\n", true, "An[2Jna"},
        {"quotes and backslashes replaced", "O\"Brien\\x", true, "O'Brien/x"},
        {"a byte that is not UTF-8 replaced", "Ren\xE9", true, "Ren\xEF\xBF\xBD"},
        {"the longest name", longest, true, longest},
        {"one byte longer", longest + "a", false, ""},
        {"longer once its bad bytes are replaced", std::string(MAX_PLAYER_NAME - 2, 'a') + "\xFF",
         false, ""},
        {"nothing left once made a tag", "\x01\x02\x7f", false, ""},
        {"empty", "", false, ""},
    };
    for (const auto& c : cases) {
        // The name starts with a text no case gives, so that a refusal is seen to leave the
        // caller's string as it was, and a taken name to replace it whole.
        std::string name = "before";
        EXPECT_EQ(c.taken, ReadPlayerName(c.given, name)) << c.name;
        EXPECT_EQ(c.taken ? c.kept : "before", name) << c.name;
    }
}

}  // namespace
