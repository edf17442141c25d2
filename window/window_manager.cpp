#include "window/window_manager.h"

#include <GL/freeglut.h>

CWindowManager* windowManager = nullptr;

int CenteredWindowOrigin(int screenSize) {
    // Arithmetic shift: the floor of half the difference, negative on a
    // screen smaller than the window.
    return (screenSize - WINDOW_SIDE) >> 1;
}

CWindowManager::CWindowManager(const std::string& windowTitle)
    : current(nullptr), width(0), height(0) {
    glutInitWindowPosition(CenteredWindowOrigin(glutGet(GLUT_SCREEN_WIDTH)),
                           CenteredWindowOrigin(glutGet(GLUT_SCREEN_HEIGHT)));
    glutInitWindowSize(WINDOW_SIDE, WINDOW_SIDE);
    glutCreateWindow(windowTitle.c_str());
    current = nullptr;
}

void CWindowManager::RegisterCallbacks(unsigned int mask) {
    if (mask & CB_DISPLAY) glutDisplayFunc(DispatchDisplay);
    if (mask & CB_RESHAPE) glutReshapeFunc(DispatchReshape);
    if (mask & CB_KEYBOARD) glutKeyboardFunc(DispatchKeyboard);
    if (mask & CB_MOUSE) glutMouseFunc(DispatchMouse);
    if (mask & CB_MOTION) glutMotionFunc(DispatchMotion);
    if (mask & CB_PASSIVE_MOTION) glutPassiveMotionFunc(DispatchPassiveMotion);
    if (mask & CB_ENTRY) glutEntryFunc(DispatchEntry);
    if (mask & CB_VISIBILITY) glutVisibilityFunc(DispatchVisibility);
    if (mask & CB_IDLE) glutIdleFunc(DispatchIdle);
    if (mask & CB_MENU_STATE) glutMenuStateFunc(DispatchMenuState);
    if (mask & CB_SPECIAL) glutSpecialFunc(DispatchSpecial);
    if (mask & CB_SPACEBALL_MOTION) glutSpaceballMotionFunc(DispatchSpaceballMotion);
    if (mask & CB_SPACEBALL_ROTATE) glutSpaceballRotateFunc(DispatchSpaceballRotate);
    if (mask & CB_SPACEBALL_BUTTON) glutSpaceballButtonFunc(DispatchSpaceballButton);
    if (mask & CB_BUTTON_BOX) glutButtonBoxFunc(DispatchButtonBox);
    if (mask & CB_DIALS) glutDialsFunc(DispatchDials);
    if (mask & CB_TABLET_MOTION) glutTabletMotionFunc(DispatchTabletMotion);
    if (mask & CB_TABLET_BUTTON) glutTabletButtonFunc(DispatchTabletButton);
    if (mask & CB_MENU_STATUS) glutMenuStatusFunc(DispatchMenuStatus);
    if (mask & CB_OVERLAY_DISPLAY) glutOverlayDisplayFunc(DispatchOverlayDisplay);
    if (mask & CB_WINDOW_STATUS) glutWindowStatusFunc(DispatchWindowStatus);
    if (mask & CB_KEYBOARD_UP) glutKeyboardUpFunc(DispatchKeyboardUp);
    if (mask & CB_SPECIAL_UP) glutSpecialUpFunc(DispatchSpecialUp);
}

void CWindowManager::SetCurrentWindow(CWindow* window) {
    glutSetWindowTitle(window->title.c_str());
    window->Init();
    RegisterCallbacks(window->callbackMask);
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
    glutPostRedisplay();
    current = window;
}

// Each trampoline hands its event unchanged to the current window's slot.
#define CURRENT_WINDOW (windowManager->current)
#define DISPATCH(slot, ...) \
    (CURRENT_WINDOW->*CURRENT_WINDOW->handlers.slot)(__VA_ARGS__)

void CWindowManager::DispatchDisplay() { DISPATCH(display); }
void CWindowManager::DispatchReshape(int w, int h) {
    windowManager->width = w;
    windowManager->height = h;
    DISPATCH(reshape, w, h);
}
void CWindowManager::DispatchKeyboard(unsigned char key, int x, int y) {
    DISPATCH(keyboard, key, x, y);
}
void CWindowManager::DispatchMouse(int button, int state, int x, int y) {
    DISPATCH(mouse, button, state, x, y);
}
void CWindowManager::DispatchMotion(int x, int y) { DISPATCH(motion, x, y); }
void CWindowManager::DispatchPassiveMotion(int x, int y) { DISPATCH(passiveMotion, x, y); }
void CWindowManager::DispatchEntry(int state) { DISPATCH(entry, state); }
void CWindowManager::DispatchVisibility(int state) { DISPATCH(visibility, state); }
void CWindowManager::DispatchIdle() { DISPATCH(idle); }
void CWindowManager::DispatchMenuState(int status) { DISPATCH(menuState, status); }
void CWindowManager::DispatchSpecial(int key, int x, int y) { DISPATCH(special, key, x, y); }
void CWindowManager::DispatchSpaceballMotion(int x, int y, int z) {
    DISPATCH(spaceballMotion, x, y, z);
}
void CWindowManager::DispatchSpaceballRotate(int x, int y, int z) {
    DISPATCH(spaceballRotate, x, y, z);
}
void CWindowManager::DispatchSpaceballButton(int button, int state) {
    DISPATCH(spaceballButton, button, state);
}
void CWindowManager::DispatchButtonBox(int button, int state) {
    DISPATCH(buttonBox, button, state);
}
void CWindowManager::DispatchDials(int dial, int value) { DISPATCH(dials, dial, value); }
void CWindowManager::DispatchTabletMotion(int x, int y) { DISPATCH(tabletMotion, x, y); }
void CWindowManager::DispatchTabletButton(int button, int state, int x, int y) {
    DISPATCH(tabletButton, button, state, x, y);
}
void CWindowManager::DispatchMenuStatus(int status, int x, int y) {
    DISPATCH(menuStatus, status, x, y);
}
void CWindowManager::DispatchOverlayDisplay() { DISPATCH(overlayDisplay); }
void CWindowManager::DispatchWindowStatus(int state) { DISPATCH(windowStatus, state); }
void CWindowManager::DispatchKeyboardUp(unsigned char key, int x, int y) {
    DISPATCH(keyboardUp, key, x, y);
}
void CWindowManager::DispatchSpecialUp(int key, int x, int y) {
    DISPATCH(specialUp, key, x, y);
}
