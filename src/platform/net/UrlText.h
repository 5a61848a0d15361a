#pragma once

#include <string>
#include <string_view>

namespace net {

// Text that travels percent-encoded inside an address, a title in a link's query for example.
struct UrlText {
    // Every well-formed "%XX" escape becomes its byte ("+" stays "+"); when the bytes spell no
    // UTF-8 text, the text stays as it came.
    static std::string decoded(std::string_view text);
};

}
