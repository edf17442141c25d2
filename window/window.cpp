#include "window/window.h"

#include <cstdarg>

#include <GL/freeglut.h>

CWindow::CWindow(const std::string& windowTitle, int windowWidth, int windowHeight)
    : width(windowWidth), height(windowHeight), title(windowTitle), callbackMask(0)
{
    handlers.display = &CWindow::DisableDisplay;
    handlers.reshape = &CWindow::DisableReshape;
    handlers.keyboard = &CWindow::DisableKeyboard;
    handlers.mouse = &CWindow::DisableMouse;
    handlers.motion = &CWindow::DisableMotion;
    handlers.passiveMotion = &CWindow::DisablePassiveMotion;
    handlers.entry = &CWindow::DisableEntry;
    handlers.visibility = &CWindow::DisableVisibility;
    handlers.idle = &CWindow::DisableIdle;
    handlers.menuState = &CWindow::DisableMenuState;
    handlers.special = &CWindow::DisableSpecial;
    handlers.spaceballMotion = &CWindow::DisableSpaceballMotion;
    handlers.spaceballRotate = &CWindow::DisableSpaceballRotate;
    handlers.spaceballButton = &CWindow::DisableSpaceballButton;
    handlers.buttonBox = &CWindow::DisableButtonBox;
    handlers.dials = &CWindow::DisableDials;
    handlers.tabletMotion = &CWindow::DisableTabletMotion;
    handlers.tabletButton = &CWindow::DisableTabletButton;
    handlers.menuStatus = &CWindow::DisableMenuStatus;
    handlers.overlayDisplay = &CWindow::DisableOverlayDisplay;
    handlers.windowStatus = &CWindow::DisableWindowStatus;
    handlers.keyboardUp = &CWindow::DisableKeyboardUp;
    handlers.specialUp = &CWindow::DisableSpecialUp;
}

CWindow::~CWindow() {}

namespace {
void IgnoreGlutError(const char*, va_list) {}
}  // namespace

// GLUT treats a null display callback as a fatal error and ends the process.
// Its error hook lets the call return instead; the window then simply has no
// display callback until a window that draws becomes current.
void CWindow::DisableDisplay()
{
    glutInitErrorFunc(IgnoreGlutError);
    glutDisplayFunc(nullptr);
    glutInitErrorFunc(nullptr);
}
void CWindow::DisableReshape(int, int) { glutReshapeFunc(nullptr); }
void CWindow::DisableKeyboard(unsigned char, int, int) { glutKeyboardFunc(nullptr); }
void CWindow::DisableMouse(int, int, int, int) { glutMouseFunc(nullptr); }
void CWindow::DisableMotion(int, int) { glutMotionFunc(nullptr); }
void CWindow::DisablePassiveMotion(int, int) { glutPassiveMotionFunc(nullptr); }
void CWindow::DisableEntry(int) { glutEntryFunc(nullptr); }
void CWindow::DisableVisibility(int) { glutVisibilityFunc(nullptr); }
void CWindow::DisableIdle() { glutIdleFunc(nullptr); }
void CWindow::DisableMenuState(int) { glutMenuStateFunc(nullptr); }
void CWindow::DisableSpecial(int, int, int) { glutSpecialFunc(nullptr); }
void CWindow::DisableSpaceballMotion(int, int, int) { glutSpaceballMotionFunc(nullptr); }
void CWindow::DisableSpaceballRotate(int, int, int) { glutSpaceballRotateFunc(nullptr); }
void CWindow::DisableSpaceballButton(int, int) { glutSpaceballButtonFunc(nullptr); }
void CWindow::DisableButtonBox(int, int) { glutButtonBoxFunc(nullptr); }
void CWindow::DisableDials(int, int) { glutDialsFunc(nullptr); }
void CWindow::DisableTabletMotion(int, int) { glutTabletMotionFunc(nullptr); }
void CWindow::DisableTabletButton(int, int, int, int) { glutTabletButtonFunc(nullptr); }
void CWindow::DisableMenuStatus(int, int, int) { glutMenuStatusFunc(nullptr); }
void CWindow::DisableOverlayDisplay() { glutOverlayDisplayFunc(nullptr); }
void CWindow::DisableWindowStatus(int) { glutWindowStatusFunc(nullptr); }
void CWindow::DisableKeyboardUp(unsigned char, int, int) { glutKeyboardUpFunc(nullptr); }
void CWindow::DisableSpecialUp(int, int, int) { glutSpecialUpFunc(nullptr); }
