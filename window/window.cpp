#include "window/window.h"

#include <cstdarg>

#include <GL/freeglut.h>

namespace {

// The rows of the callback table stand in the order of their kinds.
constexpr int ROW_KINDS[] = {
#define ROW_KIND(k, ...) k,
    GLUT_CALLBACK_TABLE(ROW_KIND)
#undef ROW_KIND
};
constexpr bool RowsInKindOrder()
{
    for (int k = 0; k < CALLBACK_KINDS; ++k)
        if (ROW_KINDS[k] != k)
            return false;
    return true;
}
static_assert(CALLBACK_KINDS == 23 && RowsInKindOrder(), "rows 0 to 22, in order");

// A default handler takes its kind's arguments and uses none of them.
template <typename... Args>
void IgnoreEventArguments(Args...)
{
}

// Unregisters the callback kind of bit: its registration function called
// with a null callback.
template <unsigned int bit, typename Callback>
void Unregister(void (*registration)(Callback))
{
    registration(nullptr);
}

void IgnoreGlutError(const char*, va_list) {}

// GLUT treats a null display callback as a fatal error and ends the process.
// Its error hook lets the call return instead; the window then simply has no
// display callback until a window that draws becomes current.
template <>
void Unregister<CB_DISPLAY>(void (*registration)(void (*)()))
{
    glutInitErrorFunc(IgnoreGlutError);
    registration(nullptr);
    glutInitErrorFunc(nullptr);
}

}  // namespace

CWindow::CWindow(const std::string& windowTitle, int windowWidth, int windowHeight)
    : width(windowWidth), height(windowHeight), title(windowTitle), callbackMask(0)
{
#define INSTALL_DEFAULT(k, bit, registration, trampoline, byDefault, slot, ...) \
    handlers.slot = &CWindow::byDefault;
    GLUT_CALLBACK_TABLE(INSTALL_DEFAULT)
#undef INSTALL_DEFAULT
}

CWindow::~CWindow() {}

// DisableDisplay ... DisableSpecialUp.
#define DEFINE_DEFAULT(k, bit, registration, trampoline, byDefault, slot, Handler, params, args) \
    void CWindow::byDefault params                                                               \
    {                                                                                            \
        IgnoreEventArguments args;                                                               \
        Unregister<bit>(registration);                                                           \
    }
GLUT_CALLBACK_TABLE(DEFINE_DEFAULT)
#undef DEFINE_DEFAULT
