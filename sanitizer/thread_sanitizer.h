#ifndef SANITIZER_THREAD_SANITIZER_H
#define SANITIZER_THREAD_SANITIZER_H

// THREAD_SANITIZER is 1 in a build instrumented with ThreadSanitizer (GCC
// says so with __SANITIZE_THREAD__, clang with __has_feature), 0 in any
// other. Code that must behave otherwise under it tests it with #if.
#if defined(__SANITIZE_THREAD__)
#define THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define THREAD_SANITIZER 1
#endif
#endif
#ifndef THREAD_SANITIZER
#define THREAD_SANITIZER 0
#endif

#endif
