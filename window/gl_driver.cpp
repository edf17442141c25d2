#include "window/gl_driver.h"

#if defined(__SANITIZE_ADDRESS__)
#define KEEP_GL_DRIVERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEEP_GL_DRIVERS 1
#endif
#endif

#ifdef KEEP_GL_DRIVERS

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// The driver and the libraries GLX loaded with it at run time.
bool IsGlDriver(const char* path)
{
    return path
           && (std::strstr(path, "_dri.so") || std::strstr(path, "libGLX_mesa")
               || std::strstr(path, "libgallium") || std::strstr(path, "libglapi"));
}

int KeepIfDriver(struct dl_phdr_info* info, size_t, void*)
{
    if (IsGlDriver(info->dlpi_name)) {
        // RTLD_NOLOAD only raises the flags of a library already loaded.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void KeepGlDriversLoaded() { dl_iterate_phdr(KeepIfDriver, nullptr); }

#else

void KeepGlDriversLoaded() {}

#endif
