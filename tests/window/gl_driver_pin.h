#ifndef TESTS_WINDOW_GL_DRIVER_PIN_H
#define TESTS_WINDOW_GL_DRIVER_PIN_H

#include <cstring>

#include <dlfcn.h>
#include <link.h>

// Pins the GL driver libraries that GLX loaded at run time, so that they
// are still mapped when the leak checker reports at exit: their own
// allocations then carry module names that tests/lsan.supp can match.
inline int PinIfGlDriver(struct dl_phdr_info* info, size_t, void*) {
    const char* path = info->dlpi_name;
    if (path != nullptr && (strstr(path, "_dri.so") || strstr(path, "libGLX_mesa") ||
                            strstr(path, "libgallium") || strstr(path, "libglapi")))
        dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
inline void PinGlDrivers() { dl_iterate_phdr(PinIfGlDriver, nullptr); }

#endif
