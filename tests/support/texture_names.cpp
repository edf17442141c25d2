/*
 * Asks glIsTexture about names 1 to 4095; a name generated but never bound is not yet a texture
 * and is left out.
 */
#include "tests/support/texture_names.h"

#include <GL/gl.h>

std::set<unsigned int> LiveTextureNames()
{
    std::set<unsigned int> names;
    for (GLuint n = 1; n < 4096; ++n)
        if (glIsTexture(n))
            names.insert(n);
    return names;
}
