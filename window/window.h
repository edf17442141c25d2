#ifndef WINDOW_WINDOW_H
#define WINDOW_WINDOW_H

#include <string>

#include "window/callback_table.h"

// Bits of CWindow::callbackMask, one per GLUT callback kind (0 to 22):
// CB_DISPLAY = 1 << 0 ... CB_SPECIAL_UP = 1 << 22.
#define CALLBACK_MASK_BIT(k, bit, ...) bit = 1u << k,
enum : unsigned int { GLUT_CALLBACK_TABLE(CALLBACK_MASK_BIT) };
#undef CALLBACK_MASK_BIT

#define COUNT_CALLBACK_KIND(...) +1
const int CALLBACK_KINDS = 0 GLUT_CALLBACK_TABLE(COUNT_CALLBACK_KIND);
#undef COUNT_CALLBACK_KIND

class CWindow;

// Handler slot types, by the argument list of the callback kind.
typedef void (CWindow::*HandlerVoid)();
typedef void (CWindow::*HandlerInt)(int);
typedef void (CWindow::*HandlerInt2)(int, int);
typedef void (CWindow::*HandlerInt3)(int, int, int);
typedef void (CWindow::*HandlerInt4)(int, int, int, int);
typedef void (CWindow::*HandlerKey)(unsigned char, int, int);

// The 23 handler slots, in callback-kind order (display, reshape, keyboard
// ... specialUp). Slot k defaults to the Disable virtual of kind k.
#define DECLARE_HANDLER_SLOT(k, bit, registration, trampoline, byDefault, slot, Handler, ...) \
    Handler slot;
struct CWindowHandlers {
    GLUT_CALLBACK_TABLE(DECLARE_HANDLER_SLOT)
};
#undef DECLARE_HANDLER_SLOT

// Abstract base of the windows that take turns at the one GLUT window.
// A subclass stores its own member functions (cast to the slot type) in
// handlers and ORs the matching CB_ bits into callbackMask.
class CWindow {
public:
    explicit CWindow(const std::string& windowTitle = "", int windowWidth = -1,
                     int windowHeight = -1);

    // The 23 defaults, DisableDisplay ... DisableSpecialUp in callback-kind
    // order: each unregisters its own GLUT callback kind and does nothing else.
#define DECLARE_DEFAULT_HANDLER(k, bit, registration, trampoline, byDefault, slot, Handler, \
                                params, args)                                               \
    virtual void byDefault params;
    GLUT_CALLBACK_TABLE(DECLARE_DEFAULT_HANDLER)
#undef DECLARE_DEFAULT_HANDLER
    virtual ~CWindow();
    // Sets up the GL state the window needs; run each time it becomes current.
    virtual void Init() = 0;

    int width;
    int height;
    std::string title;
    unsigned int callbackMask;
    CWindowHandlers handlers;
};

#endif
