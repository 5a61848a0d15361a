#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// The body of an "application/x-www-form-urlencoded" request, and the query of a GET: the one
// codec every request and the test transport use.
class FormBody {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // "name=value" pairs in the given order joined by "&"; names and values are percent-encoded
    // from their UTF-8 bytes (all but letters, digits and "-_.~").
    static std::string encode(const Fields& fields);
    // The same for any range of (name, value) pairs, a map in its key order for example.
    template<typename Pairs>
    static std::string encodePairs(const Pairs& pairs)
    {
        std::string body;
        for (const auto& [name, value] : pairs)
            append(body, name, value);
        return body;
    }

    // The pairs of a body as a server reads them: "+" is a space, "%XX" a byte, a stray "%"
    // stays as it is, a pair without "=" has an empty value, empty pairs are skipped.
    static Fields decode(std::string_view body);

private:
    static void append(std::string& body, std::string_view name, std::string_view value);
};

}
