/*
 * Builds an attributed text in which the keyword's characters stand out. showTextAction fills in
 * unset colours and passes the label's text and font to colouredText, which matches the keyword
 * unit by unit, not as a word: the keyword "ab" colours every a and every b, wherever they stand.
 */
#include "Views/ColorLabel.h"

#include "platform/base/Text.h"

#include <vector>

namespace {

// The lower-case form of a Latin letter (ASCII, Latin-1 and full-width forms, the ones a search
// in a Chinese text meets); any other unit as it is.
char16_t foldCase(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return unit + (u'a' - u'A');
    // Capitals here lie 0x20 below their small letters, as É (0xC9) and é (0xE9); 0xD7 is the
    // multiplication sign and has no small form.
    if (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)
        return unit + 0x20;
    if (unit >= 0xFF21 && unit <= 0xFF3A)
        return unit + 0x20;
    return unit;
}

}

ColorLabel::ColorLabel(ui::Rect frame)
    : Label(frame)
    , m_keywordColor(DefaultKeywordColor)
{
    setBackgroundColor(ui::Color::clearColor());
    setFont(ui::Font::boldSystemFont(17));
}

void ColorLabel::showTextAction()
{
    if (text().empty())
        return;
    setNumberOfLines(0);
    setBackgroundColor(ui::Color::clearColor());
    if (!m_stringColor)
        m_stringColor = DefaultStringColor;
    if (!m_keywordColor)
        m_keywordColor = DefaultKeywordColor;
    setAttributedText(std::make_shared<ui::AttributedString>(colouredText(text(), m_keyWord, font(), *m_stringColor, *m_keywordColor)));
}

ui::AttributedString ColorLabel::colouredText(const std::string& text, const std::string& keyWord, const ui::Font& font,
    ui::Color stringColor, ui::Color keywordColor)
{
    std::u16string units = base::Text::toUtf16(text);
    std::vector<bool> coloured(units.size(), false);
    for (char16_t key : base::Text::toUtf16(keyWord)) {
        for (size_t i = units.size(); i-- > 0;) {
            if (foldCase(units[i]) == foldCase(key)) {
                // The keyword's spelling replaces the text's: "Hello" with the keyword "L" shows
                // "HeLLo". With "Ll" the second pass matches the same units again and leaves
                // "Hello".
                units[i] = key;
                coloured[i] = true;
            }
        }
    }
    ui::AttributedString result(base::Text::fromUtf16(units), { .font = font, .foregroundColor = stringColor });
    for (size_t i = 0; i < units.size(); ++i) {
        if (coloured[i])
            result.setForegroundColor({ i, 1 }, keywordColor);
    }
    return result;
}
