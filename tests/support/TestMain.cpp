// The main of every test program: one process on a temporary home lies under all the tests, so
// that code which reaches the process context outside a test's own TestProcess never writes into
// the real home folder.

#include "support/TestProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    testsupport::TestProcess process;
    return RUN_ALL_TESTS();
}
