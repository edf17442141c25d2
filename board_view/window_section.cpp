/*
 * Gives a section its starting place and size, 300 pixels square.
 */
#include "board_view/window_section.h"

CWindowSection::CWindowSection(CWindow* sectionOwner)
    : x(20),
      y(20),
      width(300),
      height(300),
      owner(sectionOwner),
      savedViewport{0.0f, 0.0f, 0.0f, 0.0f}
{
}

CWindowSection::~CWindowSection() {}
