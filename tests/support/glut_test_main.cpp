// Test entry point for suites that draw in the one GLUT window.

#include <gtest/gtest.h>

#include "tests/support/glut_test_env.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new CGlutEnvironment);
    return RUN_ALL_TESTS();
}
