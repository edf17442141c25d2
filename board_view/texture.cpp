/*
 * Binds a PNG file to a GL texture for the object's lifetime; both ends need a current GL context.
 */
#include "board_view/texture.h"

#include <GL/gl.h>

#include "glpng/glpng.h"

CTextureError::CTextureError() : CFailure("Unable to load texture.") {}

CTexture::CTexture(const std::string& file) : name(0), width(0), height(0), fileName(file)
{
    pngInfo info = {0, 0, 0, 0};
    name = pngBind(fileName.c_str(), PNG_NOMIPMAPS, PNG_ALPHA, &info, GL_REPEAT, GL_NEAREST,
                   GL_NEAREST);
    // Throwing here skips the destructor, but name 0 leaves nothing to delete.
    if (name == 0)
        throw CTextureError();
    width = info.Width;
    height = info.Height;
}

CTexture::~CTexture()
{
    GLuint texture = name;
    glDeleteTextures(1, &texture);
}
