#pragma once

#include "platform/ui/Control.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextAlignment.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/gfx/TextRange.h"

#include <memory>
#include <string>

namespace ui {

class TextField;

// Asked before a text field starts or stops editing and before each typed change; every
// operation is optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    // Not asked when editing is ended by force (View::endEditing(true), removal from the window).
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    // `range` is in UTF-16 units of the present text; false keeps the text as it is.
    virtual bool textFieldShouldChangeCharacters(TextField&, TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// One line of editable text. Tapping it (a touch that ends inside) makes it the first
// responder, which brings up the keyboard; the keyboard then types through insertText,
// deleteBackward and pressReturn, which tests call in its place. Text set by the program
// (setText) asks and tells nobody. Typing always goes at the end of the text, where the caret
// stands.
class TextField : public Control, public TextInput {
public:
    TextField();
    explicit TextField(Rect frame);

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    void setBorderStyle(TextBorderStyle style);
    TextInputTraits& traits() { return m_traits; }
    const TextInputTraits& traits() const { return m_traits; }

    std::weak_ptr<TextFieldDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isEditing() const { return isFirstResponder(); }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // Asks the delegate first.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The keyboard, while this field is the first responder (otherwise they do nothing and
    // return false). Each edit asks the delegate and then sends EditingChanged.
    // Typing commits and ends any composition.
    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    // Asks textFieldShouldReturn; when it agrees, sends EditingDidEndOnExit.
    bool pressReturn();
    bool insertReturn() override { return pressReturn(); }

    // The composition is drawn after the text and is no part of it: the delegate is not asked
    // and no event is sent. A secure field takes none; resigning drops it.
    void setMarkedText(const std::string& text) override;
    const std::string& markedText() const override { return m_markedText; }
    // After the text and composition as drawn (at the start of the alignment while both are
    // empty), the text's line high, centred vertically.
    Rect caretRect() const override;
    static constexpr double caretWidth = 2;
    const TextInputTraits& inputTraits() const override { return m_traits; }

    // The border of its style, and the text (or the placeholder in grey, kept while the text is
    // empty) centred vertically; while editing, the composition underlined and the caret. Text
    // too wide while editing shows its end, as the caret stands there.
    void draw(Painter& painter) override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void endTracking(Point point) override;

private:
    bool replace(TextRange range, const std::string& replacement);
    // The text area inside the border; the text as drawn (dots for a secure field).
    Rect textArea() const;
    std::string shownText() const;
    // What editing shows of shownText: its end, as much of it as fills the field at most, so that
    // a long text costs what is in view (TextPrefix).
    std::string shownEnd() const;
    // Where the drawn line of `width` starts in the text area: by the alignment, or at the
    // area's end less the width when it does not fit.
    double lineLeft(double width) const;

    std::string m_text;
    std::string m_markedText;
    std::string m_placeholder;
    Font m_font { Font::systemFont(17) };
    Color m_textColor { Color::blackColor() };
    TextAlignment m_textAlignment { TextAlignment::Left };
    TextBorderStyle m_borderStyle { TextBorderStyle::None };
    TextInputTraits m_traits;
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

}
