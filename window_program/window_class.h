#ifndef WINDOW_PROGRAM_WINDOW_CLASS_H
#define WINDOW_PROGRAM_WINDOW_CLASS_H

// The class every window of the game carries in WM_CLASS (the board
// windows and the panel): the desktop entries name it as StartupWMClass,
// so a desktop groups the windows under them.
inline constexpr const char* WINDOW_CLASS = "Velmora";
// The instance name beside it.
inline constexpr const char* WINDOW_INSTANCE = "velmora";

#endif
