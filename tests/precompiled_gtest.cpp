// The source that carries GoogleTest's precompiled header, which the test
// targets reuse (tests/CMakeLists.txt); it defines nothing.
