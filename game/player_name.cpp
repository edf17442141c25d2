/*
 * Keeps a player's name only after PgnTagValue has converted it, judging length on the result.
 */
#include "game/player_name.h"

#include "notation/tag_value.h"

bool ReadPlayerName(const std::string& given, std::string& name)
{
    const std::string kept = PgnTagValue(given);
    if (kept.empty() || kept.size() > MAX_PLAYER_NAME)
        return false;
    name = kept;
    return true;
}
