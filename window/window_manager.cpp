#include "window/window_manager.h"

#include <GL/freeglut.h>

CWindowManager* windowManager = nullptr;

int CenteredWindowOrigin(int screenSize)
{
    // Arithmetic shift: the floor of half the difference, negative on a
    // screen smaller than the window.
    return (screenSize - WINDOW_SIDE) >> 1;
}

CWindowManager::CWindowManager(const std::string& windowTitle)
    : current(nullptr), width(0), height(0), beforeDisplay(nullptr)
{
    glutInitWindowPosition(CenteredWindowOrigin(glutGet(GLUT_SCREEN_WIDTH)),
                           CenteredWindowOrigin(glutGet(GLUT_SCREEN_HEIGHT)));
    glutInitWindowSize(WINDOW_SIDE, WINDOW_SIDE);
    glutCreateWindow(windowTitle.c_str());
}

void CWindowManager::RegisterCallbacks(unsigned int mask)
{
    if (mask & CB_DISPLAY)
        glutDisplayFunc(DispatchDisplay);
    if (mask & CB_RESHAPE)
        glutReshapeFunc(DispatchReshape);
    if (mask & CB_KEYBOARD)
        glutKeyboardFunc(DispatchKeyboard);
    if (mask & CB_MOUSE)
        glutMouseFunc(DispatchMouse);
    if (mask & CB_MOTION)
        glutMotionFunc(DispatchMotion);
    if (mask & CB_PASSIVE_MOTION)
        glutPassiveMotionFunc(DispatchPassiveMotion);
    if (mask & CB_ENTRY)
        glutEntryFunc(DispatchEntry);
    if (mask & CB_VISIBILITY)
        glutVisibilityFunc(DispatchVisibility);
    if (mask & CB_IDLE)
        glutIdleFunc(DispatchIdle);
    if (mask & CB_MENU_STATE)
        glutMenuStateFunc(DispatchMenuState);
    if (mask & CB_SPECIAL)
        glutSpecialFunc(DispatchSpecial);
    if (mask & CB_SPACEBALL_MOTION)
        glutSpaceballMotionFunc(DispatchSpaceballMotion);
    if (mask & CB_SPACEBALL_ROTATE)
        glutSpaceballRotateFunc(DispatchSpaceballRotate);
    if (mask & CB_SPACEBALL_BUTTON)
        glutSpaceballButtonFunc(DispatchSpaceballButton);
    if (mask & CB_BUTTON_BOX)
        glutButtonBoxFunc(DispatchButtonBox);
    if (mask & CB_DIALS)
        glutDialsFunc(DispatchDials);
    if (mask & CB_TABLET_MOTION)
        glutTabletMotionFunc(DispatchTabletMotion);
    if (mask & CB_TABLET_BUTTON)
        glutTabletButtonFunc(DispatchTabletButton);
    if (mask & CB_MENU_STATUS)
        glutMenuStatusFunc(DispatchMenuStatus);
    if (mask & CB_OVERLAY_DISPLAY)
        glutOverlayDisplayFunc(DispatchOverlayDisplay);
    if (mask & CB_WINDOW_STATUS)
        glutWindowStatusFunc(DispatchWindowStatus);
    if (mask & CB_KEYBOARD_UP)
        glutKeyboardUpFunc(DispatchKeyboardUp);
    if (mask & CB_SPECIAL_UP)
        glutSpecialUpFunc(DispatchSpecialUp);
}

void CWindowManager::SetCurrentWindow(CWindow* window)
{
    glutSetWindowTitle(window->title.c_str());
    window->Init();
    RegisterCallbacks(window->callbackMask);
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
    glutPostRedisplay();
    current = window;
}

namespace {

// Hands an event unchanged to the handler in the current window's slot.
template <typename Handler, typename... Args>
void Forward(Handler CWindowHandlers::*slot, Args... args)
{
    CWindow* window = windowManager->current;
    Handler handler = window->handlers.*slot;
    (window->*handler)(args...);
}

}  // namespace

void CWindowManager::DispatchDisplay()
{
    if (windowManager->beforeDisplay != nullptr)
        windowManager->beforeDisplay();
    Forward(&CWindowHandlers::display);
}
void CWindowManager::DispatchReshape(int w, int h)
{
    windowManager->width = w;
    windowManager->height = h;
    Forward(&CWindowHandlers::reshape, w, h);
}
void CWindowManager::DispatchKeyboard(unsigned char key, int x, int y)
{
    Forward(&CWindowHandlers::keyboard, key, x, y);
}
void CWindowManager::DispatchMouse(int button, int state, int x, int y)
{
    Forward(&CWindowHandlers::mouse, button, state, x, y);
}
void CWindowManager::DispatchMotion(int x, int y) { Forward(&CWindowHandlers::motion, x, y); }
void CWindowManager::DispatchPassiveMotion(int x, int y)
{
    Forward(&CWindowHandlers::passiveMotion, x, y);
}
void CWindowManager::DispatchEntry(int state) { Forward(&CWindowHandlers::entry, state); }
void CWindowManager::DispatchVisibility(int state) { Forward(&CWindowHandlers::visibility, state); }
void CWindowManager::DispatchIdle() { Forward(&CWindowHandlers::idle); }
void CWindowManager::DispatchMenuState(int status) { Forward(&CWindowHandlers::menuState, status); }
void CWindowManager::DispatchSpecial(int key, int x, int y)
{
    Forward(&CWindowHandlers::special, key, x, y);
}
void CWindowManager::DispatchSpaceballMotion(int x, int y, int z)
{
    Forward(&CWindowHandlers::spaceballMotion, x, y, z);
}
void CWindowManager::DispatchSpaceballRotate(int x, int y, int z)
{
    Forward(&CWindowHandlers::spaceballRotate, x, y, z);
}
void CWindowManager::DispatchSpaceballButton(int button, int state)
{
    Forward(&CWindowHandlers::spaceballButton, button, state);
}
void CWindowManager::DispatchButtonBox(int button, int state)
{
    Forward(&CWindowHandlers::buttonBox, button, state);
}
void CWindowManager::DispatchDials(int dial, int value)
{
    Forward(&CWindowHandlers::dials, dial, value);
}
void CWindowManager::DispatchTabletMotion(int x, int y)
{
    Forward(&CWindowHandlers::tabletMotion, x, y);
}
void CWindowManager::DispatchTabletButton(int button, int state, int x, int y)
{
    Forward(&CWindowHandlers::tabletButton, button, state, x, y);
}
void CWindowManager::DispatchMenuStatus(int status, int x, int y)
{
    Forward(&CWindowHandlers::menuStatus, status, x, y);
}
void CWindowManager::DispatchOverlayDisplay() { Forward(&CWindowHandlers::overlayDisplay); }
void CWindowManager::DispatchWindowStatus(int state)
{
    Forward(&CWindowHandlers::windowStatus, state);
}
void CWindowManager::DispatchKeyboardUp(unsigned char key, int x, int y)
{
    Forward(&CWindowHandlers::keyboardUp, key, x, y);
}
void CWindowManager::DispatchSpecialUp(int key, int x, int y)
{
    Forward(&CWindowHandlers::specialUp, key, x, y);
}
