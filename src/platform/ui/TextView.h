#pragma once

#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextAlignment.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/gfx/TextRange.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class AttributedString;
class TextView;

// Asked before a text view starts or stops editing and before each typed change, and told of
// each change; every operation is optional.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    // Not asked when editing is ended by force.
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) { }
    // `range` is in UTF-16 units of the present text; false keeps the text as it is.
    virtual bool textViewShouldChangeText(TextView&, TextRange, const std::string&) { return true; }
    virtual void textViewDidChange(TextView&) { }
    // Asked before a tapped link of the attributed text is opened; false keeps it from opening.
    virtual bool textView_shouldInteractWithURL_inRange(TextView&, const std::string& /*url*/, TextRange) { return true; }
};

// Several lines of text, editable unless told otherwise. A tap on an editable text view makes it
// the first responder; the keyboard types through insertText and deleteBackward (a return key
// inserts "\n"). Text set by the program asks and tells nobody.
class TextView : public View {
public:
    TextView() = default;
    explicit TextView(Rect frame);

    const std::string& text() const { return m_text; }
    // Replaces any attributed text.
    void setText(std::string text);
    const std::shared_ptr<const AttributedString>& attributedText() const { return m_attributedText; }
    void setAttributedText(std::shared_ptr<const AttributedString> text);
    // Shown while the text is empty.
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return m_editable; }
    // Ending editability ends editing.
    void setEditable(bool editable);
    // Text is laid out inside these insets and `lineFragmentPadding` in from each side.
    EdgeInsets textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(EdgeInsets inset);
    static constexpr double lineFragmentPadding = 5;
    // The text (or one empty line) measured by the current text measurer within `size.width`
    // less the insets and padding (unlimited when not positive), plus them, rounded up to whole
    // points.
    Size sizeThatFits(Size size) const override;
    // The text from the top, inside the insets and padding; the placeholder in grey while empty.
    void draw(Painter& painter) override;
    TextInputTraits& traits() { return m_traits; }
    const TextInputTraits& traits() const { return m_traits; }

    std::weak_ptr<TextViewDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isEditing() const { return isFirstResponder(); }
    bool canBecomeFirstResponder() const override { return m_editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The keyboard, while this view is the first responder (otherwise they return false).
    bool insertText(const std::string& text);
    bool deleteBackward();

    // A touch on an editable text view is its own; when it ends, editing begins.
    bool touchesBegan(const std::vector<const Touch*>&) override { return m_editable; }
    void touchesEnded(const std::vector<const Touch*>&) override { becomeFirstResponder(); }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    bool replace(TextRange range, const std::string& replacement);

    std::string m_text;
    std::shared_ptr<const AttributedString> m_attributedText;
    std::string m_placeholder;
    Font m_font { Font::systemFont(12) };
    Color m_textColor { Color::blackColor() };
    TextAlignment m_textAlignment { TextAlignment::Left };
    EdgeInsets m_textContainerInset { 8, 0, 8, 0 };
    TextInputTraits m_traits;
    std::weak_ptr<TextViewDelegate> m_delegate;
    bool m_editable { true };
};

}
