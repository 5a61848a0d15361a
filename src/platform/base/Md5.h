#pragma once

#include <string>
#include <string_view>

namespace base {

class Md5 {
public:
    // The MD5 digest (RFC 1321) of the bytes as 32 lower-case hex digits; empty only if the
    // crypto library itself fails.
    static std::string hex(std::string_view bytes);
};

}
