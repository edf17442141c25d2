#ifndef TESTS_GLPNG_GL_CONTEXT_H
#define TESTS_GLPNG_GL_CONTEXT_H

// A bare GLUT window on $DISPLAY, made once per test program, whose GL
// context pngBind loads into.

#include <cstdlib>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "window/gl_driver.h"

class CGlContext : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "these tests need an X display";
        int argc = 1;
        char arg0[] = "glpng_test";
        char* argv[] = {arg0, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA);
        glutCreateWindow("glpng test");
        KeepGlDriversLoaded();
    }
};

inline GLint MaxTextureSize() {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return maxSize;
}

#endif
