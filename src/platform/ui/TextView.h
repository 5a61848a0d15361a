#pragma once

#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextAlignment.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/gfx/TextRange.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

struct LaidOutAttributedText;
struct TextOptions;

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
    // Told when the caret or the selection moved: by typing, a tap or setSelectedRange.
    virtual void textViewDidChangeSelection(TextView&) { }
    // Asked before a tapped link of the attributed text is opened, with its address and the
    // whole run of text that carries it; false keeps it from opening.
    virtual bool textView_shouldInteractWithURL_inRange(TextView&, const std::string& /*url*/, TextRange) { return true; }
};

// Several lines of text, editable unless told otherwise. A tap on an editable text view makes it
// the first responder; the keyboard types through insertText and deleteBackward (a return key
// inserts "\n", insertReturn) at the selection. Text set by the program asks and tells nobody.
//
// A tap on a link of the attributed text, while the view is not editing, asks the delegate
// whether to open it. Nothing here opens addresses: the opener is a platform service above this
// layer, so the delegate that wants a link followed acts on it itself.
class TextView : public View, public TextInput {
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
    bool isEditable() const { return m_editable; }
    // Ending editability ends editing.
    void setEditable(bool editable);
    // Text is laid out inside these insets and `lineFragmentPadding` in from each side.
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
    // Typing replaces the selection and leaves the caret after what was typed; deleting takes the
    // selection, or else the character before the caret. Typing commits and ends any composition.
    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    // A new line.
    bool insertReturn() override { return insertText("\n"); }
    // The composition is drawn in place of the selection, the caret after it, and is no part of
    // the text: the delegate is neither asked nor told. Resigning drops it.
    void setMarkedText(const std::string& text) override;
    const std::string& markedText() const override { return m_markedText; }
    const TextInputTraits& inputTraits() const override { return m_traits; }

    // The selection in UTF-16 units of the text shown; an empty one is the caret. Text set by
    // the program puts the caret at its end.
    TextRange selectedRange() const { return m_selectedRange; }
    // Kept within the text.
    void setSelectedRange(TextRange range);

    // Where the characters lie, in the view's coordinates: the text measurer's answers for the
    // text laid out inside the insets and padding (TextMeasurer::characterIndexAtPoint and
    // rectOfCharacterAtIndex), the placeholder left out.
    std::optional<size_t> characterIndexAtPoint(Point point) const;
    Rect rectForCharacterAtIndex(size_t index) const;
    // The caret's bar centred on the leading edge of the selection's end (of the composition's
    // end while composing), as high as its line; drawn while the view is the first responder.
    Rect caretRect() const override;
    static constexpr double caretWidth = 2;

    // A touch on an editable text view, or on a link, is its own; one on a non-editable view
    // elsewhere passes on to the views beneath (a scroll view scrolls). When it ends: a tap (down
    // and up no further apart than tapSlop) on a link asks the delegate; a tap while editing puts
    // the caret before the character under the finger; any other touch on an editable view that
    // is not editing begins editing.
    bool touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesMoved(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void touchesCancelled(const std::vector<const Touch*>& touches) override;
    static constexpr double tapSlop = 10;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    struct Link {
        std::string url;
        TextRange range;
    };
    // Replaces the range as typed, if the delegate lets it, and puts the caret at `caret`.
    bool replace(TextRange range, const std::string& replacement, size_t caret);
    // The text as laid out and drawn: the attributed text, or the plain text in the view's font
    // and alignment.
    AttributedString shownText() const;
    size_t shownLength() const;
    // The shown text with the composition in place of the selection, and where the composition
    // lies in it.
    AttributedString composedText(TextRange* composition) const;
    // The box of the character at `index` of `text` laid out in the view, in its coordinates.
    Rect rectInText(const AttributedString& text, size_t index) const;
    // The width the text is laid out in, and the view's point where the text's top left lies.
    double layoutWidth() const;
    // More than the height of any line of the text (its largest font with room for spacing).
    double tallestLineBound() const;
    // The attributed text drawn into `area`, laid out again only when the kept layout does not
    // cover it.
    void drawKeptText(Painter& painter, Rect area, const TextOptions& options);
    Point textOrigin() const;
    std::optional<Link> linkAtPoint(Point point) const;
    // Moves the selection, telling the delegate when asked and it moved.
    void select(TextRange range, bool tell);

    std::string m_text;
    std::string m_markedText;
    std::shared_ptr<const AttributedString> m_attributedText;
    std::string m_placeholder;
    Font m_font { Font::systemFont(12) };
    Color m_textColor { Color::blackColor() };
    TextAlignment m_textAlignment { TextAlignment::Left };
    EdgeInsets m_textContainerInset { 8, 0, 8, 0 };
    TextInputTraits m_traits;
    std::weak_ptr<TextViewDelegate> m_delegate;
    bool m_editable { true };
    TextRange m_selectedRange;
    // The touch being followed: where it went down, the link under it, whether it is still a tap.
    Point m_touchStart;
    std::optional<Link> m_touchedLink;
    bool m_touchIsTap { false };
    // The attributed text as last drawn, kept while its text, width and fonts stay: laid out for
    // an area of m_laidOutSize, whose height reaches as far down as drawing has needed so far.
    std::shared_ptr<const LaidOutAttributedText> m_laidOut;
    Size m_laidOutSize;
    uint64_t m_laidOutFonts { 0 };
};

}
