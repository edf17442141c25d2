// Test entry point for suites that draw in the one GLUT window; without an
// X display every test is skipped.

#include <gtest/gtest.h>

#include "tests/support/glut_test_env.h"
#include "tests/support/test_display.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (ClaimTestDisplay())
        ::testing::AddGlobalTestEnvironment(new CGlutEnvironment);
    return RunDrawingTests();
}
