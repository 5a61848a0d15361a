#pragma once

#include "platform/base/Value.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace services {

// Reads the XML property lists that configure the platform clients. Knows the elements such a
// file uses: dict, array, key, string, integer, real, true and false (a date or data element
// reads as its text). Comments, the XML declaration and the DOCTYPE are skipped; the five
// predefined entities and numeric character references are decoded.
class PropertyList {
public:
    // The value of the <plist> root, or nothing for a text that is not a well-formed property list.
    static std::optional<base::Value> parse(std::string_view xml);
    // The same for a file; nothing when it cannot be read.
    static std::optional<base::Value> readFile(const std::filesystem::path& path);
};

}
