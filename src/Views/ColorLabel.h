#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>

// A label that paints the characters of a keyword (a search query) in an accent colour. Set the
// text, font, colours and keyword, then call showTextAction after every change.
class ColorLabel : public ui::Label {
public:
    static constexpr ui::Color DefaultStringColor { 48 / 255.0, 48 / 255.0, 48 / 255.0, 1 };
    static constexpr ui::Color DefaultKeywordColor { 1, 94 / 255.0, 16 / 255.0, 1 };

    ColorLabel() : ColorLabel(ui::Rect {}) { }
    explicit ColorLabel(ui::Rect frame);

    std::optional<ui::Color> stringColor() const { return m_stringColor; }
    void setStringColor(std::optional<ui::Color> color) { m_stringColor = color; }
    std::optional<ui::Color> keywordColor() const { return m_keywordColor; }
    void setKeywordColor(std::optional<ui::Color> color) { m_keywordColor = color; }
    const std::string& keyWord() const { return m_keyWord; }
    void setKeyWord(std::string keyWord) { m_keyWord = std::move(keyWord); }

    // Shows `text` in the string colour with the keyword's characters in the keyword colour;
    // leaves the label as it was when the text is empty.
    void showTextAction();

    // The coloured text: for each UTF-16 unit of the keyword in turn, every unit of `text` equal
    // to it (taken literally, Latin letters ignoring case) becomes the keyword's unit in the keyword colour.
    static ui::AttributedString colouredText(const std::string& text, const std::string& keyWord, const ui::Font& font,
        ui::Color stringColor, ui::Color keywordColor);

private:
    std::optional<ui::Color> m_stringColor;
    std::optional<ui::Color> m_keywordColor;
    std::string m_keyWord;
};
