/*
 * Starts a section on the default square, which covers window pixels 20 to 319 both ways.
 */
#include "board_view/window_section.h"

CWindowSection::CWindowSection(CWindow* sectionOwner)
    : x(SECTION_LEFT),
      y(SECTION_TOP),
      width(SECTION_SIDE),
      height(SECTION_SIDE),
      owner(sectionOwner),
      savedViewport{0.0f, 0.0f, 0.0f, 0.0f}
{
}

CWindowSection::~CWindowSection() {}
