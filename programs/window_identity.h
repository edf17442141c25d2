#ifndef PROGRAMS_WINDOW_IDENTITY_H
#define PROGRAMS_WINDOW_IDENTITY_H

// The class every game window carries in WM_CLASS: the desktop entries
// name it as StartupWMClass, so a desktop groups the windows under them.
extern const char* const WINDOW_CLASS;
// The instance name beside it.
extern const char* const WINDOW_INSTANCE;

// Marks the current GLUT window (its GL context must be current, as it is
// right after glutCreateWindow) with WM_CLASS, with the game's icon
// (_NET_WM_ICON, WindowIconProperty) for a taskbar to show, and with
// _NET_WM_PID, the process that owns it: the launcher finds its children's
// windows by it to place them side by side.
void SetWindowIdentity();

#endif
