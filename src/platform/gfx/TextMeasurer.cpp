/*
 * Answers text size questions from two caches and hands misses to the virtual methods of a
 * concrete measurer. The public methods first settle empty texts and bring the width to a positive
 * or unlimited value, which the virtual methods rely on. The shown-text variants feed growing
 * prefixes through the same cached calls, while lines, hit tests and character boxes are laid out
 * anew on each call.
 */
#include "platform/gfx/TextMeasurer.h"

#include "platform/base/ProcessContext.h"

#include "platform/gfx/DeterministicTextMeasurer.h"
#include "platform/gfx/TextPrefix.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ui {

namespace {

constexpr size_t maxCachedEntries = 10000;

double normalisedWidth(double width)
{
    // Written as a negation so that NaN becomes unlimited too: a NaN width in a key would not
    // equal itself, and its entry could not be found again.
    if (!(width > 0) || width >= 1e7)
        return TextMeasurer::unlimited;
    return width;
}

// Whether the UTF-16 index falls between the two units of a character beyond the BMP (four bytes
// in UTF-8; the text is valid UTF-8).
bool splitsSurrogatePair(const std::string& utf8, size_t index)
{
    // Only a four-byte character can step from below the index to one past it. With one ASCII
    // letter before an emoji, index 2 sees the count go from 1 to 3 and is inside the pair; index
    // 1 stops the loop at 1 and is not.
    size_t unit = 0;
    for (size_t byte = 0; byte < utf8.size() && unit < index;) {
        const auto lead = static_cast<unsigned char>(utf8[byte]);
        const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unit += bytes == 4 ? 2 : 1;
        if (unit == index + 1)
            return true;
        byte += bytes;
    }
    return false;
}


}

TextMeasurer& TextMeasurer::current()
{
    return base::ProcessContext::current().service<TextMeasurer>([] { return std::make_shared<DeterministicTextMeasurer>(); });
}

void TextMeasurer::setCurrent(std::shared_ptr<TextMeasurer> measurer)
{
    base::ProcessContext::current().install<TextMeasurer>(std::move(measurer));
}

Size TextMeasurer::sizeOfText(std::string_view text, const Font& font, double width)
{
    if (text.empty())
        return {};
    width = normalisedWidth(width);
    // The view key borrows the text and font, so a hit copies no string; the owning key is built
    // only after a miss.
    if (auto found = m_textCache.find(TextKeyView { text, font, width }); found != m_textCache.end())
        return found->second;
    Size size = measureText(text, font, width);
    // Emptied before the insertion, so the newest result is kept.
    if (m_textCache.size() >= maxCachedEntries)
        m_textCache.clear();
    m_textCache.emplace(TextKey { std::string(text), font, width }, size);
    return size;
}

Size TextMeasurer::sizeOfAttributedString(const AttributedString& text, double width)
{
    if (text.length() == 0)
        return {};
    width = normalisedWidth(width);
    // This map has no borrowing key, so the key is built before the lookup and moved into the
    // cache on a miss.
    AttributedKey key { text, width };
    if (auto found = m_attributedCache.find(key); found != m_attributedCache.end())
        return found->second;
    Size size = measureAttributedString(text, width);
    if (m_attributedCache.size() >= maxCachedEntries)
        m_attributedCache.clear();
    m_attributedCache.emplace(std::move(key), size);
    return size;
}

Size TextMeasurer::sizeOfShownText(std::string_view text, const Font& font, double width, int maxLines)
{
    width = normalisedWidth(width);
    // Two lines beyond those shown, less a hair for rounding in summed heights: 3 lines of 20
    // points give 99.99, which five laid-out lines reach.
    const double filled = (maxLines + 2) * lineHeight(font) - 0.01;
    Size size;
    TextPrefix::layOutShown(TextPrefix::firstBound(maxLines, width, font.size), [&](size_t characters) {
        const std::string_view head = TextPrefix::prefix(text, characters);
        // Each prefix tried gets a cache entry of its own, and the last one tried gives the
        // result.
        size = sizeOfText(head, font, width);
        return head.size() == text.size() || size.height >= filled;
    });
    return size;
}

Size TextMeasurer::sizeOfShownAttributedString(const AttributedString& text, double width, int maxLines)
{
    width = normalisedWidth(width);
    // The smallest font fits the most characters on a line, so it gives the largest first bound.
    const Font smallest = TextPrefix::smallestFont(text);
    const double filled = (maxLines + 2) * lineHeight(smallest) - 0.01;
    Size size;
    TextPrefix::layOutShown(TextPrefix::firstBound(maxLines, width, smallest.size), [&](size_t characters) {
        // Also true for SIZE_MAX, the request for the whole text, which then needs no prefix made.
        const bool whole = characters >= text.length();
        size = sizeOfAttributedString(whole ? text : text.prefix(characters), width);
        return whole || size.height >= filled;
    });
    return size;
}

std::vector<TextMeasurer::LineBox> TextMeasurer::linesOfAttributedString(const AttributedString& text, double width)
{
    if (text.length() == 0)
        return {};
    return layOutLines(text, normalisedWidth(width));
}

std::optional<size_t> TextMeasurer::characterIndexAtPoint(const AttributedString& text, double width, Point point)
{
    if (text.length() == 0)
        return std::nullopt;
    return indexAtPoint(text, normalisedWidth(width), point);
}

Rect TextMeasurer::rectOfCharacterAtIndex(const AttributedString& text, double width, size_t index)
{
    // No character to measure, but a caret still needs a height.
    if (text.length() == 0)
        return { 0, 0, 0, lineHeight(AttributedString::defaultFont()) };
    // Clamped first; the text's end never splits a pair, and neither does index 0, so the step
    // back cannot go below zero.
    index = std::min(index, text.length());
    if (splitsSurrogatePair(text.string(), index))
        --index;
    return rectOfIndex(text, normalisedWidth(width), index);
}

double TextMeasurer::roundedUp(double value)
{
    // 12.0000001 gives 12, while 12.01 gives 13.
    return std::ceil(value - 1e-6);
}

void TextMeasurer::clearCache()
{
    m_textCache.clear();
    m_attributedCache.clear();
}

uint64_t TextMeasurer::cachedBytes() const
{
    // An entry's node: the key and value with a link and the stored hash.
    constexpr size_t nodeExtra = 2 * sizeof(void*);
    uint64_t bytes = 0;
    for (const auto& [key, size] : m_textCache)
        bytes += sizeof(TextKey) + sizeof(Size) + nodeExtra + key.text.capacity();
    // Adds the string of an attributed text but not the storage of its runs.
    for (const auto& [key, size] : m_attributedCache)
        bytes += sizeof(AttributedKey) + sizeof(Size) + nodeExtra + key.text.string().size();
    bytes += (m_textCache.bucket_count() + m_attributedCache.bucket_count()) * sizeof(void*);
    return bytes;
}

size_t TextMeasurer::TextKeyHash::operator()(const TextKeyView& key) const
{
    // Owning keys are hashed through this overload too. Both forms must hash alike, or a lookup by
    // view would miss stored entries.
    size_t h = std::hash<std::string_view> {}(key.text);
    h ^= FontHash {}(key.font) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<double> {}(key.width) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

size_t TextMeasurer::AttributedKeyHash::operator()(const AttributedKey& key) const
{
    size_t h = AttributedStringHash {}(key.text);
    return h ^ (std::hash<double> {}(key.width) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

}
