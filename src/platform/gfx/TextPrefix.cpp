#include "platform/gfx/TextPrefix.h"

#include "platform/gfx/AttributedString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui::TextPrefix {

size_t firstBound(int lines, double width, double fontSize)
{
    // An unlimited or unreadable width lays a line out whole: no bound.
    const double narrowest = std::max(fontSize, 1.0) / 4;
    if (lines <= 0 || !(width > 0) || !std::isfinite(width) || width / narrowest > 1e6)
        return SIZE_MAX;
    const size_t perLine = size_t(std::ceil(width / narrowest)) + 8;
    return (size_t(lines) + 2) * perLine * 4;
}

std::string_view prefix(std::string_view text, size_t bytes)
{
    if (bytes >= text.size())
        return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

std::string_view suffix(std::string_view text, size_t bytes)
{
    if (bytes >= text.size())
        return text;
    size_t start = text.size() - bytes;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        ++start;
    return text.substr(start);
}

Font smallestFont(const AttributedString& text)
{
    Font smallest = AttributedString::defaultFont();
    for (size_t i = 0; i < text.runs().size(); ++i) {
        const Font font = text.runs()[i].attributes.font.value_or(AttributedString::defaultFont());
        if (i == 0 || font.size < smallest.size)
            smallest = font;
    }
    return smallest;
}

void layOutShown(size_t size, size_t firstBound, const std::function<bool(size_t length)>& layOut)
{
    if (firstBound == 0 || size <= firstBound) {
        layOut(size);
        return;
    }
    const size_t most = firstBound > SIZE_MAX / kMostGrowth ? SIZE_MAX : firstBound * kMostGrowth;
    for (size_t length = firstBound;; length = length > SIZE_MAX / kGrowth ? SIZE_MAX : length * kGrowth) {
        length = std::min({ length, size, most });
        if (layOut(length) || length == size || length == most)
            return;
    }
}

}
