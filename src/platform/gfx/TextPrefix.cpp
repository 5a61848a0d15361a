/*
 * Works out how much of a long text a few visible lines need, and cuts it there. A bound in
 * characters comes from the line count, the width and a font size or measured sample; layOutShown
 * then calls back with growing counts until the caller has enough or the cap is reached.
 */
#include "platform/gfx/TextPrefix.h"

#include "platform/gfx/AttributedString.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui::TextPrefix {

namespace {

bool continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}

size_t firstBound(int lines, double width, double fontSize)
{
    // For 3 lines of 100 points at size 16, a character is taken as 4 wide: 25 + 8 a line, times 5
    // lines, is 165.
    const double narrowest = std::max(fontSize, 1.0) / 4;
    if (lines <= 0 || !(width > 0) || !std::isfinite(width) || width / narrowest > 1e6)
        return SIZE_MAX;
    const size_t perLine = size_t(std::ceil(width / narrowest)) + 8;
    return (std::min(size_t(lines), size_t(1) << 20) + 2) * perLine;
}

size_t sampledBound(int lines, double width, double sampleWidth)
{
    // A sample 128 points wide gives 6 a character, so 3 lines of 120 points need (20 + 2) x 5 =
    // 110.
    const double narrowest = 0.75 * sampleWidth / double(kSampleCharacters);
    if (lines <= 0 || !(width > 0) || !std::isfinite(width) || !(narrowest > 0) || !std::isfinite(narrowest) || width / narrowest > 1e6)
        return SIZE_MAX;
    const size_t perLine = size_t(std::ceil(width / narrowest)) + 2;
    return (std::min(size_t(lines), size_t(1) << 20) + 2) * perLine;
}

bool ExtendingRun::isExcess(uint32_t c)
{
    // Reads the joiner flag left by the previous character, so it must come before the flag is
    // updated.
    const bool extends = m_afterJoiner || c == 0x200D || g_unichar_ismark(c) || (c >= 0xFE00 && c <= 0xFE0F)
        || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
    m_afterJoiner = c == 0x200D;
    m_run = extends ? m_run + 1 : 0;
    return m_run > kMostExtending;
}

std::string_view prefix(std::string_view text, size_t characters)
{
    ExtendingRun run;
    size_t byte = 0;
    for (size_t count = 0; byte < text.size() && count < characters;) {
        const size_t start = byte;
        ++byte;
        while (byte < text.size() && continues(text[byte]))
            ++byte;
        const gunichar c = g_utf8_get_char_validated(text.data() + start, gssize(byte - start));
        // Bytes that do not decode come back above the Unicode range and count as a character.
        // Excess ones stay in the prefix uncounted.
        if (c >= 0x110000 || !run.isExcess(c))
            ++count;
    }
    return text.substr(0, byte);
}

std::string_view suffix(std::string_view text, size_t characters)
{
    size_t start = text.size();
    // Unlike prefix, this counts every code point, extending ones included.
    for (size_t count = 0; start > 0 && count < characters; ++count) {
        --start;
        while (start > 0 && continues(text[start]))
            --start;
    }
    return text.substr(start);
}

Font smallestFont(const AttributedString& text)
{
    Font smallest = AttributedString::defaultFont();
    for (size_t i = 0; i < text.runs().size(); ++i) {
        const Font font = text.runs()[i].attributes.font.value_or(AttributedString::defaultFont());
        // The first run replaces the starting default, which may be smaller than any font in the
        // text.
        if (i == 0 || font.size < smallest.size)
            smallest = font;
    }
    return smallest;
}

void layOutShown(size_t firstBound, const std::function<bool(size_t characters)>& layOut, size_t estimate)
{
    if (firstBound == 0 || firstBound == SIZE_MAX) {
        layOut(SIZE_MAX);
        return;
    }
    if (estimate > 0 && estimate < firstBound && layOut(estimate))
        return;
    const size_t most = firstBound > SIZE_MAX / kMostGrowth ? SIZE_MAX : firstBound * kMostGrowth;
    // A bound of 165 is tried at 165, 660 and 2640 at most; the cap itself is laid out before the
    // loop ends.
    for (size_t characters = firstBound; !layOut(characters) && characters < most;)
        characters = std::min(most, characters > SIZE_MAX / kGrowth ? SIZE_MAX : characters * kGrowth);
}

}
