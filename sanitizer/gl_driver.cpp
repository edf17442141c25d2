#include "sanitizer/gl_driver.h"

#include "sanitizer/address_sanitizer.h"

#if ADDRESS_SANITIZER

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
