#ifndef GLPNG_GLPNG_H
#define GLPNG_GLPNG_H

// Loads PNG files into OpenGL textures.

// Values of pngBind's mipmap argument.
enum { PNG_NOMIPMAPS = 0, PNG_BUILDMIPMAPS = -1 };
// Values of pngBind's trans argument.
enum { PNG_SOLID = -1, PNG_ALPHA = -2 };

// What pngBind found in the file.
struct pngInfo {
    unsigned int Width;  // as the file gives it, before any scaling
    unsigned int Height;
    unsigned int Depth;  // bits per channel in the file
    unsigned int Alpha;  // bits of alpha uploaded (0 when opaque)
};

// Creates a texture name, binds it to GL_TEXTURE_2D with the given wrapping
// and filters and uploads the image of file (rows in file order, so t = 0 is
// the top row). trans PNG_ALPHA keeps the file's alpha channel when it has
// one. Gamma correction is applied when the environment variable
// VIEWING_GAMMA holds a positive number. Needs a current GL context.
// Returns the texture name, or 0 when the file is missing, unreadable, not a
// regular file (a FIFO or a device is refused without waiting), not a PNG, or declares an image too
// large to load (see ImageWithinLimits, judged from the header before anything is decoded); no
// texture is left behind. info is filled whenever the file's header could be read, even when 0 is
// returned.
unsigned int pngBind(const char* file, int mipmap, int trans, pngInfo* info, int wrapst,
                     int minfilter, int magfilter);

#endif
