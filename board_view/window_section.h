#ifndef BOARD_VIEW_WINDOW_SECTION_H
#define BOARD_VIEW_WINDOW_SECTION_H

class CWindow;

// Where a section lies in its window unless it is moved: its top left
// corner, and its side (the board section of a game's window is there).
constexpr int SECTION_LEFT = 20;
constexpr int SECTION_TOP = 20;
constexpr int SECTION_SIDE = 300;

// A rectangle of a window with its own viewport and projection.
class CWindowSection {
public:
    explicit CWindowSection(CWindow* sectionOwner);
    virtual ~CWindowSection();
    // Loads the section's projection into the current (projection) matrix.
    virtual void SetProjection() = 0;

    int x;  // pixels from the window's left edge
    int y;  // pixels from the window's top edge
    int width;
    int height;
    CWindow* owner;  // not owned
    float savedViewport[4];
};

#endif
