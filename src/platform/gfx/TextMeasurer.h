#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

// Measures text as the screen would lay it out. Lines wrap within a width at word boundaries and
// between Chinese characters; a word wider than the width breaks between its characters; "\n",
// "\r\n", "\r", U+2028 and U+2029 end a line (a trailing one starts an empty last line). Widths
// of 0 or less, and of 1e7 points or more, are unlimited. An empty text measures 0 x 0. A NUL
// character takes no room: it is left out, and the text after it counts.
//
// Results are cached by (text, font, width) and by (attributed text, width), so a list that asks
// the same heights again pays a hash lookup; a cache that passes 10,000 entries starts afresh.
// Measurers run on the main thread.
//
// The program sets the Pango measurer as the current one; tests keep the deterministic one, which
// is also the measurer until one is set.
class TextMeasurer {
public:
    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    virtual ~TextMeasurer() = default;

    // The size of `text` in `font` wrapped within `width`: the widest line and the height of all.
    Size sizeOfText(std::string_view text, const Font& font, double width);
    double heightOfText(std::string_view text, const Font& font, double width) { return sizeOfText(text, font, width).height; }
    // The width of the text on one line (only line breaks in the text break it).
    double widthOfLine(std::string_view text, const Font& font) { return sizeOfText(text, font, unlimited).width; }
    // The bounding size of attributed text wrapped within `width`, with each paragraph's style.
    Size sizeOfAttributedString(const AttributedString& text, double width);
    double heightOfAttributedString(const AttributedString& text, double width) { return sizeOfAttributedString(text, width).height; }
    // As sizeOfText and sizeOfAttributedString for a text shown in at most `maxLines` lines (0:
    // all of them): a long text is measured only as far as those lines need (TextPrefix), so that
    // the cost is that of the lines; past maxLines lines the height is that of the part measured.
    Size sizeOfShownText(std::string_view text, const Font& font, double width, int maxLines);
    Size sizeOfShownAttributedString(const AttributedString& text, double width, int maxLines);
    // The height of one line in the font.
    virtual double lineHeight(const Font& font) = 0;

    // One laid-out line, in points below the top of the text: the top and bottom of its box and
    // its baseline (so `bottom - baseline` is how far the line reaches below its baseline).
    struct LineBox {
        double top { 0 };
        double baseline { 0 };
        double bottom { 0 };
        bool operator==(const LineBox&) const = default;
    };
    // The lines of attributed text wrapped within `width`, top to bottom, laid out as
    // sizeOfAttributedString lays them out; none for an empty text. Not cached.
    std::vector<LineBox> linesOfAttributedString(const AttributedString& text, double width);

    // Where the characters of attributed text lie when it is laid out within `width` as
    // linesOfAttributedString lays it out, in points from the top left of the text; indexes count
    // UTF-16 units. Not cached.
    //
    // The index of the character under `point`: none above the first line, below the last, or
    // beside a line's characters (in an indent or alignment's room, past its end). The spacing
    // below a line (line or paragraph spacing) belongs to that line.
    std::optional<size_t> characterIndexAtPoint(const AttributedString& text, double width, Point point);
    // The box of the character at `index`, the caret's place before it: x of its leading edge,
    // its advance, and its line's top and height. A line end, a NUL and the text's end have no
    // width; the text's end is the end of the last line. An index inside a surrogate pair gives
    // its character, one past the end the end.
    Rect rectOfCharacterAtIndex(const AttributedString& text, double width, size_t index);

    // Up to whole points, as views size to text; a sum like 1.2 x 10 that lands a hair above a
    // whole number stays on it.
    static double roundedUp(double value);

    void clearCache();
    size_t cachedCount() const { return m_textCache.size() + m_attributedCache.size(); }
    // About the bytes the measurements kept take: their texts and the tables' entries.
    uint64_t cachedBytes() const;

    static TextMeasurer& current();
    // Null restores the deterministic measurer.
    static void setCurrent(std::shared_ptr<TextMeasurer> measurer);

protected:
    // `width` is positive, or `unlimited`; `text` is not empty.
    virtual Size measureText(std::string_view text, const Font& font, double width) = 0;
    virtual Size measureAttributedString(const AttributedString& text, double width) = 0;
    virtual std::vector<LineBox> layOutLines(const AttributedString& text, double width) = 0;
    // As characterIndexAtPoint and rectOfCharacterAtIndex; `text` is not empty and `index`
    // is at most its length and never inside a surrogate pair.
    virtual std::optional<size_t> indexAtPoint(const AttributedString& text, double width, Point point) = 0;
    virtual Rect rectOfIndex(const AttributedString& text, double width, size_t index) = 0;

private:
    struct TextKey {
        std::string text;
        Font font;
        double width;
    };
    struct TextKeyView {
        std::string_view text;
        const Font& font;
        double width;
    };
    struct TextKeyHash {
        using is_transparent = void;
        size_t operator()(const TextKey& key) const { return (*this)(TextKeyView { key.text, key.font, key.width }); }
        size_t operator()(const TextKeyView& key) const;
    };
    struct TextKeyEqual {
        using is_transparent = void;
        template<typename A, typename B>
        bool operator()(const A& a, const B& b) const { return a.width == b.width && a.text == b.text && a.font == b.font; }
    };
    struct AttributedKey {
        AttributedString text;
        double width;
        bool operator==(const AttributedKey&) const = default;
    };
    struct AttributedKeyHash {
        size_t operator()(const AttributedKey& key) const;
    };

    std::unordered_map<TextKey, Size, TextKeyHash, TextKeyEqual> m_textCache;
    std::unordered_map<AttributedKey, Size, AttributedKeyHash> m_attributedCache;
};

}
