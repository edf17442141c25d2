#ifndef TESTS_SUPPORT_TEXTURE_NAMES_H
#define TESTS_SUPPORT_TEXTURE_NAMES_H

#include <set>

// The names that the current GL context knows as textures, among the first
// few thousand: compared before and after, they show a texture made or left
// behind.
std::set<unsigned int> LiveTextureNames();

#endif
