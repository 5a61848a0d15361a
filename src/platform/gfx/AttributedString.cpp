/*
 * Keeps a text and its attribute runs in step, the runs counted in UTF-16 units while the text is
 * stored as UTF-8. The attribute setters go through changeAttributes, which clamps the range,
 * splits runs at both its ends, rewrites the runs between and coalesces. Replacing characters
 * splits in the same way, then exchanges runs and text together. Lookups rely on the runs being
 * sorted, gapless and starting at 0.
 */
#include "platform/gfx/AttributedString.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <functional>

namespace ui {

// An empty text gets no run, so attributes passed with it are dropped.
AttributedString::AttributedString(std::string text, TextAttributes attributes)
{
    // Stored as valid UTF-8 (a malformed sequence becomes U+FFFD), so that every reader of the
    // text and every unit count agree.
    std::u16string units = base::Text::toUtf16(text);
    m_text = base::Text::fromUtf16(units);
    m_length = units.size();
    if (m_length > 0)
        m_runs.push_back({ { 0, m_length }, std::move(attributes) });
}

TextRange AttributedString::clamped(TextRange range) const
{
    // Limiting the length to what remains avoids adding location and length, which could overflow.
    // With 10 units, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    size_t location = std::min(range.location, m_length);
    return { location, std::min(range.length, m_length - location) };
}

TextAttributes AttributedString::attributesAt(size_t index, TextRange* effectiveRange) const
{
    if (m_runs.empty()) {
        if (effectiveRange)
            *effectiveRange = {};
        return {};
    }
    // Needs a non-empty text, as m_length - 1 would wrap at 0; the return above sees to that.
    index = std::min(index, m_length - 1);
    auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
        [](size_t i, const Run& r) { return i < r.range.location; });
    // upper_bound gives the first run that starts after the index. The first run starts at 0, so
    // there is one to step back to: with runs at 0 and 3, index 3 yields the second.
    --run;
    if (effectiveRange)
        *effectiveRange = run->range;
    return run->attributes;
}

size_t AttributedString::splitAt(size_t index)
{
    for (size_t i = 0; i < m_runs.size(); ++i) {
        Run& run = m_runs[i];
        if (run.range.location == index)
            return i;
        size_t end = run.range.location + run.range.length;
        if (index < end) {
            // The tail is built before the insert, which may move the vector's elements and leave
            // `run` dangling.
            Run tail { { index, end - index }, run.attributes };
            run.range.length = index - run.range.location;
            m_runs.insert(m_runs.begin() + ptrdiff_t(i + 1), std::move(tail));
            return i + 1;
        }
    }
    return m_runs.size();
}

void AttributedString::coalesce()
{
    std::vector<Run> merged;
    merged.reserve(m_runs.size());
    for (Run& run : m_runs) {
        if (run.range.length == 0)
            continue;
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().range.length += run.range.length;
        else
            merged.push_back(std::move(run));
    }
    m_runs = std::move(merged);
}

void AttributedString::changeAttributes(TextRange range, const std::function<TextAttributes(const TextAttributes&)>& change)
{
    range = clamped(range);
    if (range.length == 0)
        return;
    // The start is split first: the second split only inserts behind it, so `first` stays valid.
    // For a single run of 10 units and the range {3, 4}, the runs then start at 0, 3 and 7, with
    // first 1 and last 2.
    size_t first = splitAt(range.location);
    size_t last = splitAt(range.location + range.length);
    for (size_t i = first; i < last; ++i)
        m_runs[i].attributes = change(m_runs[i].attributes);
    coalesce();
}

void AttributedString::setAttributes(TextRange range, const TextAttributes& attributes)
{
    changeAttributes(range, [&](const TextAttributes&) { return attributes; });
}

void AttributedString::addAttributes(TextRange range, const TextAttributes& attributes)
{
    changeAttributes(range, [&](const TextAttributes& old) { return old.mergedWith(attributes); });
}

void AttributedString::setFont(TextRange range, const Font& font)
{
    addAttributes(range, { .font = font });
}

void AttributedString::setForegroundColor(TextRange range, Color color)
{
    addAttributes(range, { .foregroundColor = color });
}

void AttributedString::setKern(TextRange range, double kern)
{
    addAttributes(range, { .kern = kern });
}

void AttributedString::setLink(TextRange range, std::string link)
{
    addAttributes(range, { .link = std::move(link) });
}

void AttributedString::setParagraphStyle(TextRange range, const ParagraphStyle& style)
{
    addAttributes(range, { .paragraphStyle = style });
}

void AttributedString::replaceCharacters(TextRange range, std::string_view text)
{
    range = clamped(range);
    TextAttributes attributes;
    if (range.length > 0 || range.location == 0)
        attributes = attributesAt(range.location);
    else
        attributes = attributesAt(range.location - 1);
    replaceCharacters(range, AttributedString(std::string(text), std::move(attributes)));
}

void AttributedString::replaceCharacters(TextRange range, const AttributedString& text)
{
    range = clamped(range);
    size_t first = splitAt(range.location);
    size_t last = splitAt(range.location + range.length);
    m_runs.erase(m_runs.begin() + ptrdiff_t(first), m_runs.begin() + ptrdiff_t(last));
    // These runs start at or after the end of the range, so the subtraction does not wrap.
    // Replacing {2, 3} by one unit moves a run from 5 to 3.
    for (size_t i = first; i < m_runs.size(); ++i)
        m_runs[i].range.location = m_runs[i].range.location - range.length + text.m_length;
    std::vector<Run> inserted = text.m_runs;
    for (Run& run : inserted)
        run.range.location += range.location;
    m_runs.insert(m_runs.begin() + ptrdiff_t(first), inserted.begin(), inserted.end());

    // Spliced in UTF-16 units, so that a range through a surrogate pair cuts exactly where it
    // says (the orphaned half reads as U+FFFD, one unit like the half it replaces).
    std::u16string units = base::Text::toUtf16(m_text);
    units.replace(range.location, range.length, base::Text::toUtf16(text.m_text));
    m_text = base::Text::fromUtf16(units);
    m_length = units.size();
    coalesce();
}

AttributedString AttributedString::prefix(size_t units) const
{
    if (units >= m_length)
        return *this;
    size_t byte = 0;
    size_t unit = 0;
    while (byte < m_text.size()) {
        const auto lead = static_cast<unsigned char>(m_text[byte]);
        // The lead byte alone gives the sequence length, which holds because the stored text is
        // valid UTF-8. Four bytes make a surrogate pair of two units, so a 2-unit prefix of "a"
        // followed by such a character stops after 1 unit.
        const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t width = bytes == 4 ? 2 : 1;
        if (unit + width > units)
            break;
        unit += width;
        byte += bytes;
    }
    AttributedString cut;
    cut.m_text = m_text.substr(0, byte);
    cut.m_length = unit;
    for (const Run& run : m_runs) {
        if (run.range.location >= unit)
            break;
        cut.m_runs.push_back({ { run.range.location, std::min(run.range.length, unit - run.range.location) }, run.attributes });
    }
    return cut;
}

// Colour, kerning and links do not enter the hash: texts that differ only there collide and are
// told apart by ==, while equal texts hash alike.
size_t AttributedStringHash::operator()(const AttributedString& text) const
{
    size_t h = std::hash<std::string> {}(text.string());
    for (const auto& run : text.runs()) {
        size_t r = run.range.location * 31 + run.range.length;
        if (run.attributes.font)
            r ^= FontHash {}(*run.attributes.font);
        if (run.attributes.paragraphStyle)
            r ^= std::hash<double> {}(run.attributes.paragraphStyle->lineSpacing) * 7;
        h ^= r + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

}
