#ifndef WINDOW_PROGRAM_WINDOW_ICON_H
#define WINDOW_PROGRAM_WINDOW_ICON_H

#include <vector>

// The game's icon (images/icons, carried in the programs at 48, 64 and 128
// pixels) as a window's _NET_WM_ICON property holds it, so that a taskbar
// shows it: for each size its width, its height, then its pixels row by row
// from the top, each one 0xAARRGGBB value. Xlib takes the property's 32-bit
// values as longs.
std::vector<long> WindowIconProperty();

#endif
