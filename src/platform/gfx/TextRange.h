#pragma once

#include "platform/base/Text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// A run of a text in UTF-16 units (the platform's string units), as text inputs report edits.
struct TextRange {
    size_t location { 0 };
    size_t length { 0 };

    bool operator==(const TextRange&) const = default;

    // The empty range at the end of the text: where typing inserts.
    static TextRange endOf(std::string_view text) { return { base::Text::length(text), 0 }; }
    // The last whole character (both units of a surrogate pair), or the empty end range.
    static TextRange lastCharacter(std::string_view text)
    {
        size_t length = base::Text::length(text);
        if (length == 0)
            return { 0, 0 };
        size_t kept = base::Text::length(base::Text::cut(text, length - 1));
        return { kept, length - kept };
    }
    // The text with the range replaced; a range past the end is clamped.
    std::string replace(std::string_view text, std::string_view replacement) const
    {
        return base::Text::substringTo(text, location) + std::string(replacement) + base::Text::substringFrom(text, location + length);
    }
};

}
