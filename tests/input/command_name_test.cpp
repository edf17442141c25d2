/*
 * Checks that CommandName gives what follows the last slash of its first argument, and the
 * caller's fallback when that is empty or the argument is null.
 */
#include "input/command_name.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandName, TheLastPartOfThePathOrTheFallback)
{
    const struct {
        const char* argv0;
        const char* name;
    } cases[] = {
        {"/usr/lib/games/velmora/engine_peer", "engine_peer"},
        {"velmora-computer", "velmora-computer"},  // an installed command's own name
        {"./build/bin/referee", "referee"},
        {"", "fallback"},
        {nullptr, "fallback"},
        {"/odd/path/", "fallback"},  // names no file
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, CommandName(c.argv0, "fallback")) << (c.argv0 ? c.argv0 : "(null)");
}

}  // namespace
