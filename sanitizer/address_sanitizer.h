#ifndef SANITIZER_ADDRESS_SANITIZER_H
#define SANITIZER_ADDRESS_SANITIZER_H

// ADDRESS_SANITIZER is 1 in a build instrumented with AddressSanitizer
// (GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature), 0 in
// any other. Code that must behave otherwise under it (the piece pool's
// poisoned blocks, the GL drivers kept loaded for the leak check) tests it
// with #if.
#if defined(__SANITIZE_ADDRESS__)
#define ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ADDRESS_SANITIZER
#define ADDRESS_SANITIZER 0
#endif

#endif
