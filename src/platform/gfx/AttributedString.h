#pragma once

#include "platform/gfx/TextAttributes.h"
#include "platform/gfx/TextRange.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Text with attributes over runs of it. Every index and range counts UTF-16 units, like the
// platform's strings; ranges past the end are clamped to the text. Runs cover the whole text
// without gaps, and neighbouring runs always differ in their attributes.
class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    // Used where no font is set: the system font of 12 pt.
    static Font defaultFont() { return Font::systemFont(12); }

    const std::string& string() const { return m_text; }
    size_t length() const { return m_length; }
    const std::vector<Run>& runs() const { return m_runs; }

    // The attributes of the unit at `index` (those of the last unit when index is at or past the
    // end; none for an empty text). `effectiveRange`, when given, gets the whole run they hold over.
    TextAttributes attributesAt(size_t index, TextRange* effectiveRange = nullptr) const;

    // Replaces every attribute over the range.
    void setAttributes(TextRange range, const TextAttributes& attributes);
    // Sets the attributes that `attributes` sets over the range and keeps the others.
    void addAttributes(TextRange range, const TextAttributes& attributes);
    void setFont(TextRange range, const Font& font);
    void setForegroundColor(TextRange range, Color color);
    void setKern(TextRange range, double kern);
    void setLink(TextRange range, std::string link);
    void setParagraphStyle(TextRange range, const ParagraphStyle& style);

    // Replaces the units of the range by `text`, which takes the attributes of the first replaced
    // unit (of the unit before an empty range; of the first unit when the range starts at 0).
    void replaceCharacters(TextRange range, std::string_view text);
    // Replaces the units of the range by `text` with its own attributes.
    void replaceCharacters(TextRange range, const AttributedString& text);
    void append(const AttributedString& text) { replaceCharacters({ m_length, 0 }, text); }

    // The first `units` units with their attributes, without reading the rest of the text (one
    // unit less when the last would split a surrogate pair).
    AttributedString prefix(size_t units) const;

    bool operator==(const AttributedString&) const = default;

private:
    TextRange clamped(TextRange range) const;
    // Splits runs so that one starts at `index`; answers the run index that starts there.
    size_t splitAt(size_t index);
    void coalesce();
    // Gives every unit of the range the attributes `change` makes of its present ones.
    void changeAttributes(TextRange range, const std::function<TextAttributes(const TextAttributes&)>& change);

    std::string m_text;
    size_t m_length { 0 };
    std::vector<Run> m_runs;
};

struct AttributedStringHash {
    size_t operator()(const AttributedString& text) const;
};

}
