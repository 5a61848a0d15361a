#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ParagraphStyle.h"

#include <optional>
#include <string>

namespace ui {

// The attributes of a stretch of attributed text; an attribute that is not set takes its default
// where the text is measured or drawn (AttributedString::defaultFont, black, no kerning, no link,
// the default paragraph style).
struct TextAttributes {
    std::optional<Font> font {};
    std::optional<Color> foregroundColor {};
    // Extra space after each character, in points.
    std::optional<double> kern {};
    // The address a tap on the stretch opens.
    std::optional<std::string> link {};
    std::optional<ParagraphStyle> paragraphStyle {};

    bool operator==(const TextAttributes&) const = default;

    // These attributes with every attribute that `other` sets taken from it.
    TextAttributes mergedWith(const TextAttributes& other) const;
};

}
