/*
 * Joins the command's name and the build's version text; compilation stops without
 * VELMORA_VERSION.
 */
#include "command_line/version.h"

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION: the game's version, from the build"
#endif

std::string VersionLine(const std::string& command)
{
    return command + " (Velmora chess) " + VELMORA_VERSION;
}
