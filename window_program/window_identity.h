#ifndef WINDOW_PROGRAM_WINDOW_IDENTITY_H
#define WINDOW_PROGRAM_WINDOW_IDENTITY_H

#include "window_program/window_class.h"

// Marks the current GLUT window (its GL context must be current, as it is
// right after glutCreateWindow) with WM_CLASS, with the game's icon
// (_NET_WM_ICON, WindowIconProperty) for a taskbar to show, and with
// _NET_WM_PID, the process that owns it: the launcher finds its children's
// windows by it to place them side by side.
void SetWindowIdentity();

#endif
