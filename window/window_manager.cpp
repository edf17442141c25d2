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
#define REGISTER_IF_SET(k, bit, registration, trampoline, ...) \
    if (mask & bit)                                            \
        registration(trampoline);
    GLUT_CALLBACK_TABLE(REGISTER_IF_SET)
#undef REGISTER_IF_SET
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

// What the manager itself does with an event of the kind of bit before the
// current window's handler gets it: nothing, but for the kinds below.
template <unsigned int bit, typename... Args>
void BeforeHandler(Args...)
{
}

// Lets the program bring what is drawn up to date, whichever window is
// current.
template <>
void BeforeHandler<CB_DISPLAY>()
{
    if (windowManager->beforeDisplay != nullptr)
        windowManager->beforeDisplay();
}

// Keeps the live window size, whether or not the window handles reshapes.
template <>
void BeforeHandler<CB_RESHAPE>(int width, int height)
{
    windowManager->width = width;
    windowManager->height = height;
}

// Hands an event unchanged to the handler in the current window's slot.
template <auto slot, typename... Args>
void Forward(Args... args)
{
    CWindow* window = windowManager->current;
    (window->*(window->handlers.*slot))(args...);
}

}  // namespace

// DispatchDisplay ... DispatchSpecialUp.
#define DEFINE_TRAMPOLINE(k, bit, registration, trampoline, byDefault, slot, Handler, params, \
                          args)                                                               \
    void CWindowManager::trampoline params                                                    \
    {                                                                                         \
        BeforeHandler<bit> args;                                                              \
        Forward<&CWindowHandlers::slot> args;                                                 \
    }
GLUT_CALLBACK_TABLE(DEFINE_TRAMPOLINE)
#undef DEFINE_TRAMPOLINE
