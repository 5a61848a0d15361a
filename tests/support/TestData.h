#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// The bytes of the fixture tests/data/<folder>/<name>; empty, and a failed test, when it is missing.
std::string fixtureText(std::string_view folder, std::string_view name);

}
