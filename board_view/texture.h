#ifndef BOARD_VIEW_TEXTURE_H
#define BOARD_VIEW_TEXTURE_H

#include <string>

#include "failure/failure.h"

// Raised when an image cannot be loaded; its text is "Unable to load texture.".
class CTextureError : public CFailure {
public:
    CTextureError();
};

// One PNG image loaded into a GL texture; owns the texture name.
class CTexture {
public:
    explicit CTexture(const std::string& file);
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    unsigned int name;
    unsigned int width;
    unsigned int height;
    std::string fileName;
};

#endif
