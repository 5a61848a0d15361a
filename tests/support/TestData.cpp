/*
 * Reads the file in binary mode, so its bytes arrive unchanged; a missing one is recorded with
 * ADD_FAILURE, which does not stop the test, and the caller goes on with an empty string.
 */
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string fixtureText(std::string_view folder, std::string_view name)
{
    const auto path = std::filesystem::path(FERROVAL_TEST_DATA) / folder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "missing fixture " << folder << "/" << name;
        return {};
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}
