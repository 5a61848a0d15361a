#pragma once

#include <string>
#include <string_view>

namespace base {

// The program's information table (version and the like). Safe from any thread.
class Bundle {
public:
    // The "CFBundleShortVersionString" value: the program's version unless a test set another.
    static std::string shortVersion();
    // The value under key, or "" when there is none.
    static std::string infoValue(std::string_view key);

    static void setInfoValue(const std::string& key, const std::string& value);
};

}
