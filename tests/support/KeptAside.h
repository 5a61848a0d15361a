#pragma once

#include <map>
#include <string>

namespace testsupport {

// The files the settings kept aside beside their file (".corrupt-" in the name), by name, with
// their contents.
std::map<std::string, std::string> keptAside();

}
