#ifndef WINDOW_WINDOW_H
#define WINDOW_WINDOW_H

#include <string>

// Bits of CWindow::callbackMask, one per GLUT callback kind (0 to 22).
enum : unsigned int {
    CB_DISPLAY = 1u << 0,
    CB_RESHAPE = 1u << 1,
    CB_KEYBOARD = 1u << 2,
    CB_MOUSE = 1u << 3,
    CB_MOTION = 1u << 4,
    CB_PASSIVE_MOTION = 1u << 5,
    CB_ENTRY = 1u << 6,
    CB_VISIBILITY = 1u << 7,
    CB_IDLE = 1u << 8,
    CB_MENU_STATE = 1u << 9,
    CB_SPECIAL = 1u << 10,
    CB_SPACEBALL_MOTION = 1u << 11,
    CB_SPACEBALL_ROTATE = 1u << 12,
    CB_SPACEBALL_BUTTON = 1u << 13,
    CB_BUTTON_BOX = 1u << 14,
    CB_DIALS = 1u << 15,
    CB_TABLET_MOTION = 1u << 16,
    CB_TABLET_BUTTON = 1u << 17,
    CB_MENU_STATUS = 1u << 18,
    CB_OVERLAY_DISPLAY = 1u << 19,
    CB_WINDOW_STATUS = 1u << 20,
    CB_KEYBOARD_UP = 1u << 21,
    CB_SPECIAL_UP = 1u << 22
};
const int CALLBACK_KINDS = 23;

class CWindow;

// Handler slot types, by the argument list of the callback kind.
typedef void (CWindow::*HandlerVoid)();
typedef void (CWindow::*HandlerInt)(int);
typedef void (CWindow::*HandlerInt2)(int, int);
typedef void (CWindow::*HandlerInt3)(int, int, int);
typedef void (CWindow::*HandlerInt4)(int, int, int, int);
typedef void (CWindow::*HandlerKey)(unsigned char, int, int);

// The 23 handler slots, in callback-kind order. Slot k defaults to the
// Disable virtual of kind k.
struct CWindowHandlers {
    HandlerVoid display;          // 0
    HandlerInt2 reshape;          // 1
    HandlerKey keyboard;          // 2
    HandlerInt4 mouse;            // 3
    HandlerInt2 motion;           // 4
    HandlerInt2 passiveMotion;    // 5
    HandlerInt entry;             // 6
    HandlerInt visibility;        // 7
    HandlerVoid idle;             // 8
    HandlerInt menuState;         // 9
    HandlerInt3 special;          // 10
    HandlerInt3 spaceballMotion;  // 11
    HandlerInt3 spaceballRotate;  // 12
    HandlerInt2 spaceballButton;  // 13
    HandlerInt2 buttonBox;        // 14
    HandlerInt2 dials;            // 15
    HandlerInt2 tabletMotion;     // 16
    HandlerInt4 tabletButton;     // 17
    HandlerInt3 menuStatus;       // 18
    HandlerVoid overlayDisplay;   // 19
    HandlerInt windowStatus;      // 20
    HandlerKey keyboardUp;        // 21
    HandlerInt3 specialUp;        // 22
};

// Abstract base of the windows that take turns at the one GLUT window.
// A subclass stores its own member functions (cast to the slot type) in
// handlers and ORs the matching CB_ bits into callbackMask.
class CWindow {
public:
    explicit CWindow(const std::string& windowTitle = "", int windowWidth = -1,
                     int windowHeight = -1);

    // Each default unregisters its own GLUT callback kind and does nothing else.
    virtual void DisableDisplay();
    virtual void DisableReshape(int width, int height);
    virtual void DisableKeyboard(unsigned char key, int x, int y);
    virtual void DisableMouse(int button, int state, int x, int y);
    virtual void DisableMotion(int x, int y);
    virtual void DisablePassiveMotion(int x, int y);
    virtual void DisableEntry(int state);
    virtual void DisableVisibility(int state);
    virtual void DisableIdle();
    virtual void DisableMenuState(int status);
    virtual void DisableSpecial(int key, int x, int y);
    virtual void DisableSpaceballMotion(int x, int y, int z);
    virtual void DisableSpaceballRotate(int x, int y, int z);
    virtual void DisableSpaceballButton(int button, int state);
    virtual void DisableButtonBox(int button, int state);
    virtual void DisableDials(int dial, int value);
    virtual void DisableTabletMotion(int x, int y);
    virtual void DisableTabletButton(int button, int state, int x, int y);
    virtual void DisableMenuStatus(int status, int x, int y);
    virtual void DisableOverlayDisplay();
    virtual void DisableWindowStatus(int state);
    virtual void DisableKeyboardUp(unsigned char key, int x, int y);
    virtual void DisableSpecialUp(int key, int x, int y);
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
