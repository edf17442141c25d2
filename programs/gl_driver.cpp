/*
 * Under AddressSanitizer, pins the loaded libraries whose path contains "_dri.so" so that a later
 * dlclose does not unload them; in other builds the same call does nothing.
 */
#include "programs/gl_driver.h"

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

int KeepIfDriver(struct dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
        // RTLD_NOLOAD only raises the flags of a library already loaded.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    // Zero lets dl_iterate_phdr go on to the next library.
    return 0;
}

}  // namespace

void KeepGlDriversLoaded()
{
    dl_iterate_phdr(KeepIfDriver, nullptr);
}

#else

void KeepGlDriversLoaded() {}

#endif
