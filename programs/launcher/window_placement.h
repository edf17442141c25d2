#ifndef PROGRAMS_LAUNCHER_WINDOW_PLACEMENT_H
#define PROGRAMS_LAUNCHER_WINDOW_PLACEMENT_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Xlib's display type, declared as Xlib does: its header's macros (None,
// Bool, Status) would leak into every file that places windows.
typedef struct _XDisplay Display;

// The left edges of windows of the given widths placed in a row, in order,
// on a screen screenWidth pixels wide: gap pixels apart and centred as a
// whole when they fit, otherwise spread evenly from the left edge to the
// right one (overlapping).
std::vector<int> SideBySideLefts(int screenWidth, const std::vector<int>& widths, int gap);

// The left edges of the board windows of the given widths and of the game
// panel after them (panelWidth 0: no panel), in a row on a screen
// screenWidth pixels wide, the panel last:
// - the whole row gap pixels apart and centred when it fits;
// - else, when the part of each board window that shows the board
//   (shownWidth from its left edge) and the panel fit, the boards spread
//   evenly over the screen left of the panel, each over the empty right
//   part of the one before, the panel at the right edge over the last's;
// - else the boards placed as SideBySideLefts places them, and the panel
//   at the screen's right edge.
std::vector<int> RowLefts(int screenWidth, const std::vector<int>& boardWidths, int panelWidth,
                          int gap, int shownWidth);

// Places the windows of some processes side by side on the display, left
// to right in the order given, and the panel's after them (RowLefts, the
// board section of each shown), their tops level; each window is raised
// over the one before. Each window is found by the process that owns it (its
// _NET_WM_PID) once it is mapped (a toolkit's hidden windows carry the
// process too); it keeps its size. Owns its connection to the display,
// kept open to learn when the display goes away (its server ended): one
// placer at a time.
class CWindowPlacer {
public:
    // lost: called with the line that says so (LostLine), within whatever
    // call to the display found it, once the connection to the display is
    // lost; it must not return (it ends the program). Without it, the
    // placer writes the line on standard error and the program ends with
    // status 1.
    CWindowPlacer(const std::vector<pid_t>& owners, pid_t panelOwner,
                  std::function<void(const std::string& line)> lost);
    ~CWindowPlacer();
    CWindowPlacer(const CWindowPlacer&) = delete;
    CWindowPlacer& operator=(const CWindowPlacer&) = delete;

    // One look at the display: once every window is there, moves them all
    // and returns true. False while some is missing.
    bool TryPlace();
    // The connection's descriptor, to wait for it to be readable, or -1
    // without a display.
    int Connection() const;
    // Takes what the display sent on the connection (the display's end is
    // found here), and passes on the keys routed (RouteKeys).
    void Pump();
    // The keys (X keysyms) pressed in the window of pid, whatever the
    // modifiers, come to onKey (from Pump) instead of to its program:
    // false while that window is not there yet. Routes no other
    // window's keys any more.
    bool RouteKeys(pid_t pid, const std::vector<unsigned long>& keysyms,
                   std::function<void(unsigned long keysym)> onKey);
    // The one line that says the display went away.
    static std::string LostLine(const std::string& displayName);

private:
    static int ConnectionLost(Display* display);
    // The mapped top-level window (or a window manager's frame's client)
    // that pid owns, or 0.
    unsigned long Find(pid_t pid);  // an X window id

    Display* display;
    std::vector<pid_t> owners;
    pid_t panelOwner;  // 0: no panel
    std::function<void(const std::string&)> lost;
    std::function<void(unsigned long)> keyRouted;
};

#endif
