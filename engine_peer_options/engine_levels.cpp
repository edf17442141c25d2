#include "engine_peer_options/engine_levels.h"

#include <strings.h>

const std::vector<CEngineLevel>& EngineLevels()
{
    // Each step weakens the engine's choice of move (its skill) and
    // shortens its search, so that the weakest levels lose to a beginner
    // and the strongest plays as well as the engine can in two seconds.
    static const std::vector<CEngineLevel> levels = {
        {"Beginner", 0, 50}, {"Casual", 3, 100},   {"Intermediate", 6, 200}, {"Advanced", 10, 300},
        {"Expert", 14, 500}, {"Master", 17, 1000}, {"Strongest", 20, 2000},
    };
    return levels;
}

const CEngineLevel* FindEngineLevel(const std::string& name)
{
    for (const CEngineLevel& level : EngineLevels())
        if (strcasecmp(level.name, name.c_str()) == 0)
            return &level;
    return nullptr;
}

std::string EngineLevelNames()
{
    const std::vector<CEngineLevel>& levels = EngineLevels();
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i > 0)
            text += i + 1 == levels.size() ? " or " : ", ";
        text += levels[i].name;
    }
    return text;
}

std::string EngineLevelTable()
{
    std::string text = "levels, weakest first (--level NAME):\n";
    for (const CEngineLevel& level : EngineLevels()) {
        std::string name = level.name;
        name.resize(14, ' ');
        const std::string skill = std::to_string(level.skill);
        text += "  " + name + "skill " + std::string(2 - skill.size(), ' ') + skill + ", "
                + std::to_string(level.movetimeMs) + " ms a move\n";
    }
    return text;
}

std::string EnginePlayerName(const std::string& engineName, const std::string& level)
{
    const CEngineLevel* found = FindEngineLevel(level);
    return found ? engineName + " (" + found->name + ")" : engineName;
}
