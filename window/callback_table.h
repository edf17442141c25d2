#ifndef WINDOW_CALLBACK_TABLE_H
#define WINDOW_CALLBACK_TABLE_H

// The 23 kinds of GLUT callback, numbered 0 to 22: the one list from which
// the window framework is written (window.h, window.cpp, window_manager.h,
// window_manager.cpp). A kind's number is at once the bit of its name in
// CWindow::callbackMask (1 << k), the index of its slot in CWindowHandlers,
// the order of its Disable default among CWindow's virtuals and the order in
// which RegisterCallbacks registers it; the order is fixed.
//
// GLUT_CALLBACK_TABLE(ROW) calls ROW once a kind, in order, with the
// columns
//   k, mask bit, GLUT registration function,
//   trampoline (CWindowManager), default (CWindow virtual), handler slot
//   (CWindowHandlers), slot type, parameters, the parameters as arguments.
// Every name is spelled out whole in its row, so that a search for one
// (CB_SPECIAL_UP, glutSpecialUpFunc, DispatchSpecialUp, DisableSpecialUp,
// specialUp) finds the row that makes it. A generating macro takes the
// columns it uses and "..." for the rest.
//
// What a kind does beyond the table's pattern is written beside the code
// that the table generates, for that kind's bit: the display default's
// unregistering (window.cpp), the manager's own work before a display or a
// reshape event reaches the window (window_manager.cpp).

// clang-format off
#define GLUT_CALLBACK_TABLE(ROW)                                                                                                                                                                       \
    ROW( 0, CB_DISPLAY,          glutDisplayFunc,         DispatchDisplay,         DisableDisplay,         display,         HandlerVoid, (),                                    ())                    \
    ROW( 1, CB_RESHAPE,          glutReshapeFunc,         DispatchReshape,         DisableReshape,         reshape,         HandlerInt2, (int w, int h),                        (w, h))                \
    ROW( 2, CB_KEYBOARD,         glutKeyboardFunc,        DispatchKeyboard,        DisableKeyboard,        keyboard,        HandlerKey,  (unsigned char key, int x, int y),     (key, x, y))           \
    ROW( 3, CB_MOUSE,            glutMouseFunc,           DispatchMouse,           DisableMouse,           mouse,           HandlerInt4, (int button, int state, int x, int y), (button, state, x, y)) \
    ROW( 4, CB_MOTION,           glutMotionFunc,          DispatchMotion,          DisableMotion,          motion,          HandlerInt2, (int x, int y),                        (x, y))                \
    ROW( 5, CB_PASSIVE_MOTION,   glutPassiveMotionFunc,   DispatchPassiveMotion,   DisablePassiveMotion,   passiveMotion,   HandlerInt2, (int x, int y),                        (x, y))                \
    ROW( 6, CB_ENTRY,            glutEntryFunc,           DispatchEntry,           DisableEntry,           entry,           HandlerInt,  (int state),                           (state))               \
    ROW( 7, CB_VISIBILITY,       glutVisibilityFunc,      DispatchVisibility,      DisableVisibility,      visibility,      HandlerInt,  (int state),                           (state))               \
    ROW( 8, CB_IDLE,             glutIdleFunc,            DispatchIdle,            DisableIdle,            idle,            HandlerVoid, (),                                    ())                    \
    ROW( 9, CB_MENU_STATE,       glutMenuStateFunc,       DispatchMenuState,       DisableMenuState,       menuState,       HandlerInt,  (int status),                          (status))              \
    ROW(10, CB_SPECIAL,          glutSpecialFunc,         DispatchSpecial,         DisableSpecial,         special,         HandlerInt3, (int key, int x, int y),               (key, x, y))           \
    ROW(11, CB_SPACEBALL_MOTION, glutSpaceballMotionFunc, DispatchSpaceballMotion, DisableSpaceballMotion, spaceballMotion, HandlerInt3, (int x, int y, int z),                 (x, y, z))             \
    ROW(12, CB_SPACEBALL_ROTATE, glutSpaceballRotateFunc, DispatchSpaceballRotate, DisableSpaceballRotate, spaceballRotate, HandlerInt3, (int x, int y, int z),                 (x, y, z))             \
    ROW(13, CB_SPACEBALL_BUTTON, glutSpaceballButtonFunc, DispatchSpaceballButton, DisableSpaceballButton, spaceballButton, HandlerInt2, (int button, int state),               (button, state))       \
    ROW(14, CB_BUTTON_BOX,       glutButtonBoxFunc,       DispatchButtonBox,       DisableButtonBox,       buttonBox,       HandlerInt2, (int button, int state),               (button, state))       \
    ROW(15, CB_DIALS,            glutDialsFunc,           DispatchDials,           DisableDials,           dials,           HandlerInt2, (int dial, int value),                 (dial, value))         \
    ROW(16, CB_TABLET_MOTION,    glutTabletMotionFunc,    DispatchTabletMotion,    DisableTabletMotion,    tabletMotion,    HandlerInt2, (int x, int y),                        (x, y))                \
    ROW(17, CB_TABLET_BUTTON,    glutTabletButtonFunc,    DispatchTabletButton,    DisableTabletButton,    tabletButton,    HandlerInt4, (int button, int state, int x, int y), (button, state, x, y)) \
    ROW(18, CB_MENU_STATUS,      glutMenuStatusFunc,      DispatchMenuStatus,      DisableMenuStatus,      menuStatus,      HandlerInt3, (int status, int x, int y),            (status, x, y))        \
    ROW(19, CB_OVERLAY_DISPLAY,  glutOverlayDisplayFunc,  DispatchOverlayDisplay,  DisableOverlayDisplay,  overlayDisplay,  HandlerVoid, (),                                    ())                    \
    ROW(20, CB_WINDOW_STATUS,    glutWindowStatusFunc,    DispatchWindowStatus,    DisableWindowStatus,    windowStatus,    HandlerInt,  (int state),                           (state))               \
    ROW(21, CB_KEYBOARD_UP,      glutKeyboardUpFunc,      DispatchKeyboardUp,      DisableKeyboardUp,      keyboardUp,      HandlerKey,  (unsigned char key, int x, int y),     (key, x, y))           \
    ROW(22, CB_SPECIAL_UP,       glutSpecialUpFunc,       DispatchSpecialUp,       DisableSpecialUp,       specialUp,       HandlerInt3, (int key, int x, int y),               (key, x, y))
// clang-format on

#endif
