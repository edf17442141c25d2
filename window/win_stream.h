#ifndef WINDOW_WIN_STREAM_H
#define WINDOW_WIN_STREAM_H

#include <sstream>

// A string stream whose text Draw renders into the GL window with GLUT
// bitmap fonts, then empties.
class CWinStream : public std::ostringstream {
public:
    CWinStream();

    void Apply();
    void SetColour(float red, float green, float blue, float alpha);
    void SetPosition(int px, int py);
    void Draw();

    void* fonts[7];
    int fontHeights[7];
    int width;
    int height;
    int font;
    int x;
    int y;
    float colour[4];
    float lineSpacing;
};

extern CWinStream winStream;

#endif
