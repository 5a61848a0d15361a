#pragma once

#include <map>
#include <string>
#include <vector>

namespace services {

// How one platform's share differs from the common content: its own fields by name; a field
// holding kFromCommon takes the common content's value.
struct ShareVariant {
    static constexpr const char* kFromCommon = "\x01common";

    int platform = 0;
    std::map<std::string, std::string> fields;
    bool operator==(const ShareVariant&) const = default;
};

// What a share carries.
struct ShareContent {
    enum class MediaType { Text = 0, Image = 1, News = 2 };

    std::string text;
    std::string imageUrl;
    std::string title;
    std::string url;
    std::string description;
    MediaType mediaType = MediaType::News;
    std::string defaultText;
    std::vector<ShareVariant> variants;
};

}
