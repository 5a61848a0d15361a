#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The parts of an address that another app opens this one with ("wx1234://oauth?code=1&state=2"):
// the scheme, the host and the query as written. An address without "scheme:" has no scheme,
// one without "//" no host.
struct CallbackUrl {
    std::string scheme;
    std::string host;
    std::string query;

    static CallbackUrl parse(std::string_view url);
    // The value of the first "key=value" pair of the query with that key, percent escapes
    // decoded; nothing when there is no such pair.
    std::optional<std::string> queryValue(std::string_view key) const;
};

}
