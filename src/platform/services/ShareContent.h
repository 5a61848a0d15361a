#pragma once

#include <string>

namespace services {

// What a share carries.
struct ShareContent {
    enum class MediaType { Text = 0, Image = 1, News = 2 };

    std::string text;
    std::string imageUrl;
    std::string title;
    std::string url;
    std::string description;
    MediaType mediaType = MediaType::News;
};

}
