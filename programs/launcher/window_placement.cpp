#include "programs/launcher/window_placement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "board_view/window_section.h"

std::vector<int> SideBySideLefts(int screenWidth, const std::vector<int>& widths, int gap)
{
    std::vector<int> lefts;
    if (widths.empty())
        return lefts;
    int total = gap * ((int)widths.size() - 1);
    for (int width : widths)
        total += width;
    if (total <= screenWidth || widths.size() == 1) {
        int left = (screenWidth - total) / 2;
        for (int width : widths) {
            lefts.push_back(left);
            left += width + gap;
        }
        return lefts;
    }
    // Spread: the first window at the left edge, the last at the right one.
    const int last = screenWidth - widths.back();
    const int count = (int)widths.size();
    for (int i = 0; i < count; ++i)
        lefts.push_back(std::max(0, last * i / (count - 1)));
    return lefts;
}

std::vector<int> RowLefts(int screenWidth, const std::vector<int>& boardWidths, int panelWidth,
                          int gap, int shownWidth)
{
    if (panelWidth <= 0)
        return SideBySideLefts(screenWidth, boardWidths, gap);
    std::vector<int> widths = boardWidths;
    widths.push_back(panelWidth);
    int total = gap * ((int)widths.size() - 1);
    for (int width : widths)
        total += width;
    if (total <= screenWidth)
        return SideBySideLefts(screenWidth, widths, gap);
    std::vector<int> lefts;
    const int count = (int)boardWidths.size();
    const int panelLeft = std::max(0, screenWidth - panelWidth);
    if (count > 0) {
        int widest = 0;
        for (int width : boardWidths)
            widest = std::max(widest, width);
        const int step = std::min(widest + gap, panelLeft / count);
        if (step >= std::min(widest, shownWidth) + gap) {
            for (int i = 0; i < count; ++i)
                lefts.push_back(i * step);
            lefts.push_back(panelLeft);
            return lefts;
        }
    }
    lefts = SideBySideLefts(screenWidth, boardWidths, gap);
    lefts.push_back(panelLeft);
    return lefts;
}

namespace {

// A window may close between the look at the tree and the look at its
// properties: its errors are no reason to stop the launcher.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The placer in use: Xlib's handler of a lost connection is one for the
// whole program.
CWindowPlacer* placerInUse = nullptr;

}  // namespace

// Xlib's end of a connection that failed (the display's server ended):
// Xlib would print its own text and exit; the launcher says it in its own
// words and ends its programs first.
int CWindowPlacer::ConnectionLost(Display* display)
{
    const std::string line = LostLine(DisplayString(display));
    if (placerInUse && placerInUse->lost)
        placerInUse->lost(line);
    (void)!write(STDERR_FILENO, line.data(), line.size());
    std::_Exit(1);
}

std::string CWindowPlacer::LostLine(const std::string& displayName)
{
    return "velmora: connection to the X display " + displayName + " lost; ending the game.\n";
}

CWindowPlacer::CWindowPlacer(const std::vector<pid_t>& windowOwners, pid_t panel,
                             std::function<void(const std::string&)> whenLost)
    : display(XOpenDisplay(nullptr)),
      owners(windowOwners),
      panelOwner(panel),
      lost(std::move(whenLost))
{
    placerInUse = this;
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(ConnectionLost);
}

CWindowPlacer::~CWindowPlacer()
{
    if (display)
        XCloseDisplay(display);
    placerInUse = nullptr;
}

int CWindowPlacer::Connection() const { return display ? ConnectionNumber(display) : -1; }

void CWindowPlacer::Pump()
{
    if (!display)
        return;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress && keyRouted)
            keyRouted(XLookupKeysym(&event.xkey, 0));
    }
}

bool CWindowPlacer::RouteKeys(pid_t pid, const std::vector<unsigned long>& keysyms,
                              std::function<void(unsigned long keysym)> onKey)
{
    if (!display)
        return true;  // no keys to route
    const Window window = Find(pid);
    if (!window)
        return false;
    for (unsigned long keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        if (code != 0)
            XGrabKey(display, code, AnyModifier, window, True, GrabModeAsync, GrabModeAsync);
    }
    XFlush(display);
    keyRouted = std::move(onKey);
    return true;
}

namespace {

// The process that owns a window, from its _NET_WM_PID, or 0.
long OwnerOf(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            == Success
        && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = *reinterpret_cast<long*>(data);  // 32-bit items come as longs
        XFree(data);
    }
    return pid;
}

bool Mapped(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::vector<Window> ChildrenOf(Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        found.assign(children, children + count);
        XFree(children);
    }
    return found;
}

}  // namespace

unsigned long CWindowPlacer::Find(pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    // Without a window manager the game's windows are the root's children;
    // a reparenting one puts each inside a frame of its own.
    // A toolkit's hidden windows (its client leader) carry the process too:
    // only a mapped one is the window shown.
    for (Window top : ChildrenOf(display, DefaultRootWindow(display))) {
        if (!Mapped(display, top))
            continue;
        if (OwnerOf(display, top, pidAtom) == pid)
            return top;
        for (Window inner : ChildrenOf(display, top))
            if (OwnerOf(display, inner, pidAtom) == pid && Mapped(display, inner))
                return inner;
    }
    return 0;
}

bool CWindowPlacer::TryPlace()
{
    if (!display)
        return true;  // nothing to place on
    std::vector<Window> windows;
    std::vector<int> widths;
    int panelWidth = 0;
    int tallest = 0;
    std::vector<pid_t> all = owners;
    if (panelOwner)
        all.push_back(panelOwner);
    for (pid_t pid : all) {
        Window window = Find(pid);
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(display, window, &attributes))
            return false;
        windows.push_back(window);
        (pid == panelOwner ? panelWidth : widths.emplace_back()) = attributes.width;
        tallest = std::max(tallest, attributes.height);
    }
    const int top = std::max(0, (DisplayHeight(display, DefaultScreen(display)) - tallest) / 2);
    const std::vector<int> lefts = RowLefts(DisplayWidth(display, DefaultScreen(display)), widths,
                                            panelWidth, 10, SECTION_LEFT + SECTION_SIDE);
    for (size_t i = 0; i < windows.size(); ++i) {
        XMoveWindow(display, windows[i], lefts[i], top);
        XRaiseWindow(display, windows[i]);
    }
    XSync(display, False);
    return true;
}
