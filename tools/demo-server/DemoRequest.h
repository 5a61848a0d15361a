#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demo {

// One API request as the demo server reads it: the script ("news.php"), its operation ("m" and
// "act"), every field of the query and of the form in the order they came (the query's first),
// the uploaded file, and the address the server answers from (for the addresses it hands out).
struct DemoRequest {
    using Fields = std::vector<std::pair<std::string, std::string>>;

    std::string script;
    std::string m;
    std::string act;
    Fields fields;
    // The one file part of a multipart upload; empty for a form request.
    std::string fileField;
    std::string fileContent;
    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string baseUrl;

    // The first non-empty value of the field, or "" when it has none. A field can come twice:
    // the comment page sends "userid" in its address and among the common parameters.
    std::string field(std::string_view name) const
    {
        for (const auto& [key, value] : fields) {
            if (key == name && !value.empty())
                return value;
        }
        return {};
    }
    bool has(std::string_view name) const
    {
        for (const auto& entry : fields) {
            if (entry.first == name)
                return true;
        }
        return false;
    }
    // Every value of the field, empty ones included.
    std::vector<std::string> values(std::string_view name) const
    {
        std::vector<std::string> found;
        for (const auto& [key, value] : fields) {
            if (key == name)
                found.push_back(value);
        }
        return found;
    }
};

}
