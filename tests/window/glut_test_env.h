#ifndef TESTS_WINDOW_GLUT_TEST_ENV_H
#define TESTS_WINDOW_GLUT_TEST_ENV_H

// The GLUT test window lives in the test support library. This old path of
// its header is kept, with the GLUT declarations it used to bring along, for
// the tests that still include it.
#include <GL/freeglut.h>

#include "tests/support/glut_test_env.h"

#endif
