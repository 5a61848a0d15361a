/*
 * Holds a plain text and an optional attributed one, of which the attributed one is shown while it
 * has characters, and edits, measures, hit-tests and draws what is shown. Typing goes through
 * insertText or deleteBackward into replace, which asks the delegate, changes the plain text,
 * moves the caret through select and then tells the delegate. Caret, link and touch lookups turn
 * view points into text points with textOrigin and layoutWidth, which have to agree with the area
 * draw uses. A composition stays apart from the text until insertText commits it, and is merged in
 * only for drawing and the caret.
 */
#include "platform/ui/TextView.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

TextView::TextView(Rect frame)
    : View(frame)
{
}

void TextView::setText(std::string text)
{
    m_text = std::move(text);
    m_attributedText.reset();
    m_laidOut.reset();
    // Comes after the texts are swapped, because shownLength reads them: "abc" puts the caret at
    // 3.
    select({ shownLength(), 0 }, false);
    setNeedsDisplay();
}

void TextView::setAttributedText(std::shared_ptr<const AttributedString> text)
{
    // The kept layout belongs to the old attributed text, and drawKeptText compares only width,
    // height and fonts, so it has to be dropped here.
    m_attributedText = std::move(text);
    m_laidOut.reset();
    select({ shownLength(), 0 }, false);
    setNeedsDisplay();
}

void TextView::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextView::setFont(Font font)
{
    // The kept layout may stay: it is made from the attributed text and its own attributes, not
    // from this font.
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextView::setTextColor(Color color)
{
    // The colour is handed over when the kept layout is drawn, so a new one needs no new layout.
    m_textColor = color;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(EdgeInsets inset)
{
    // A new width makes drawKeptText lay the text out again; new insets that only shift the text
    // reuse the layout at another origin.
    m_textContainerInset = inset;
    setNeedsDisplay();
}

Size TextView::sizeThatFits(Size size) const
{
    auto& measurer = TextMeasurer::current();
    double horizontal = m_textContainerInset.left + m_textContainerInset.right + 2 * lineFragmentPadding;
    // With side insets of 0 the padding takes 10, so a width of 100 measures the text in 90, and a
    // width of 8 in 1 rather than -2.
    double width = size.width > 0 ? std::max(size.width - horizontal, 1.0) : TextMeasurer::unlimited;
    Size fitting;
    if (m_attributedText && m_attributedText->length() > 0)
        fitting = measurer.sizeOfAttributedString(*m_attributedText, width);
    else if (!m_text.empty())
        fitting = measurer.sizeOfText(m_text, m_font, width);
    else
        fitting = { 0, measurer.lineHeight(m_font) };
    return { TextMeasurer::roundedUp(fitting.width + horizontal),
        TextMeasurer::roundedUp(fitting.height + m_textContainerInset.top + m_textContainerInset.bottom) };
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    if (!editable && isFirstResponder()) {
        // Holds the view while the delegate hears that editing ended. m_editable is already false
        // by then, so a becomeFirstResponder call from the delegate is refused.
        auto self = weak_from_this().lock();
        endEditing(true);
    }
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto self = weak_from_this().lock(); // the delegate may drop the last other reference
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldBeginEditing(*this))
        return false;
    return View::becomeFirstResponder();
}

// The delegate is asked before the composition is committed, so a refusal leaves the composition
// open and the text as it was. Ending by force skips the question but still commits.
bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto self = weak_from_this().lock();
    if (!isEndingEditingByForce()) {
        if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldEndEditing(*this))
            return false;
    }
    // A composition still open is the reader's text: it is committed here, as a phone's keyboard
    // commits it when the focus leaves, rather than dropped or carried into the next input.
    if (!m_markedText.empty()) {
        // A copy, because insertText clears m_markedText before it uses its argument. If the
        // delegate refuses this edit, the composition is gone all the same and the focus still
        // leaves.
        insertText(std::string(m_markedText));
        if (!isFirstResponder()) // the edit's delegate moved the focus itself
            return true;
    }
    return View::resignFirstResponder();
}

void TextView::didBecomeFirstResponder()
{
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    // setMarkedText accepts a composition only with the focus, so none may outlive it.
    m_markedText.clear();
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidEndEditing(*this);
}

// Runs in a fixed order: ask, change the text, move the caret, tell. With "abcd", range {1, 2},
// "X" and caret 2 the text becomes "aXd" with the caret before the d. The delegate hears of the
// moved selection before it hears of the changed text.
bool TextView::replace(TextRange range, const std::string& replacement, size_t caret)
{
    if (!isFirstResponder())
        return false;
    auto self = weak_from_this().lock();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldChangeText(*this, range, replacement))
        return false;
    m_text = range.replace(m_text, replacement);
    // Typing turns the view back to plain text. This has to precede select, whose limit would
    // otherwise be the attributed text's length. The kept layout can wait: draw uses it only with
    // an attributed text, and setAttributedText drops it first.
    m_attributedText.reset();
    setNeedsDisplay();
    select({ caret, 0 }, true);
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChange(*this);
    return true;
}

bool TextView::insertText(const std::string& text)
{
    // The composition ends even when the delegate then refuses the text. It was not part of
    // m_text, so nothing has to be taken out: the new text simply replaces the selection the
    // composition covered.
    if (!m_markedText.empty()) {
        m_markedText.clear();
        setNeedsDisplay();
    }
    TextRange range = m_selectedRange;
    // Typing "xyz" over the selection {1, 2} leaves the caret at 4.
    return replace(range, text, range.location + base::Text::length(text));
}

bool TextView::deleteBackward()
{
    TextRange range = m_selectedRange;
    // At the very start there is nothing to delete, and the delegate is not asked. Otherwise the
    // caret lands on the start of the deleted range, so a character of several units goes as a
    // whole.
    if (range.length == 0) {
        if (range.location == 0)
            return false;
        range = TextRange::lastCharacter(base::Text::substringTo(m_text, range.location));
    }
    return replace(range, {}, range.location);
}

void TextView::setMarkedText(const std::string& text)
{
    // The selection stays as it is while composing, since composedText and the final insertText
    // both need it to know what the composition replaces.
    if (!isFirstResponder() || text == m_markedText)
        return;
    m_markedText = text;
    setNeedsDisplay();
}

void TextView::setSelectedRange(TextRange range)
{
    select(range, true);
}

// Limits the range to the shown text, location first, so that the unsigned subtraction for the
// length cannot wrap. In a text of length 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}. A
// range equal to the present one ends here, without a redraw or a call to the delegate.
void TextView::select(TextRange range, bool tell)
{
    const size_t length = shownLength();
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    if (range == m_selectedRange)
        return;
    m_selectedRange = range;
    // The selection shows only through the caret, which is drawn only with the focus.
    if (isFirstResponder())
        setNeedsDisplay();
    if (!tell)
        return;
    auto self = weak_from_this().lock();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChangeSelection(*this);
}

// --- Where the characters lie ---

AttributedString TextView::shownText() const
{
    if (m_attributedText && m_attributedText->length() > 0)
        return *m_attributedText;
    return AttributedString(m_text, { .font = m_font, .paragraphStyle = ParagraphStyle { .alignment = m_textAlignment } });
}

// Chooses between the two texts by the same test as shownText; if they differed, selection indices
// would point into the wrong text. An empty attributed text counts as none.
size_t TextView::shownLength() const
{
    if (m_attributedText && m_attributedText->length() > 0)
        return m_attributedText->length();
    return base::Text::length(m_text);
}

// Has to equal the width of the area in draw, or taps and the caret would miss the drawn
// characters. It can be negative in a very narrow view, which rectInText evens out for an empty
// text.
double TextView::layoutWidth() const
{
    return bounds().width() - m_textContainerInset.left - m_textContainerInset.right - 2 * lineFragmentPadding;
}

Point TextView::textOrigin() const
{
    return { bounds().minX() + m_textContainerInset.left + lineFragmentPadding, bounds().minY() + m_textContainerInset.top };
}

std::optional<size_t> TextView::characterIndexAtPoint(Point point) const
{
    const Point origin = textOrigin();
    return TextMeasurer::current().characterIndexAtPoint(shownText(), layoutWidth(), { point.x - origin.x, point.y - origin.y });
}

Rect TextView::rectForCharacterAtIndex(size_t index) const
{
    return rectInText(shownText(), index);
}

Rect TextView::rectInText(const AttributedString& text, size_t index) const
{
    auto& measurer = TextMeasurer::current();
    const Point origin = textOrigin();
    if (text.length() == 0) {
        // The caret of an empty text stands where the alignment puts its line.
        const double width = std::max(layoutWidth(), 0.0);
        // With a layout width of 310, a centred caret stands 155 from the origin and a
        // right-aligned one 310. The box has no width; caretRect gives the bar its own.
        const double x = m_textAlignment == TextAlignment::Center ? width / 2 : m_textAlignment == TextAlignment::Right ? width : 0;
        return { origin.x + x, origin.y, 0, measurer.lineHeight(m_font) };
    }
    Rect rect = measurer.rectOfCharacterAtIndex(text, layoutWidth(), index);
    return { origin.x + rect.minX(), origin.y + rect.minY(), rect.width(), rect.height() };
}

// With "abcd", the selection {1, 2} and the composition "xyz" the result is "axyzd", and
// `composition` becomes {1, 3}. The argument may be null.
AttributedString TextView::composedText(TextRange* composition) const
{
    const TextRange marked { m_selectedRange.location, base::Text::length(m_markedText) };
    if (composition)
        *composition = marked;
    if (shownLength() == 0) // nothing to take attributes from
        return AttributedString(m_markedText, { .font = m_font, .paragraphStyle = ParagraphStyle { .alignment = m_textAlignment } });
    AttributedString text = shownText();
    text.replaceCharacters(m_selectedRange, m_markedText);
    return text;
}

Rect TextView::caretRect() const
{
    Rect at;
    if (m_markedText.empty()) {
        // The index may equal the text's length, when the caret stands after the last character.
        at = rectForCharacterAtIndex(m_selectedRange.location + m_selectedRange.length);
    } else {
        TextRange composition;
        AttributedString text = composedText(&composition);
        at = rectInText(text, composition.location + composition.length);
    }
    return { at.minX() - caretWidth / 2, at.minY(), caretWidth, at.height() };
}

std::optional<TextView::Link> TextView::linkAtPoint(Point point) const
{
    if (!m_attributedText || m_attributedText->length() == 0)
        return std::nullopt;
    auto index = characterIndexAtPoint(point);
    if (!index)
        return std::nullopt;
    TextRange range;
    TextAttributes attributes = m_attributedText->attributesAt(*index, &range);
    if (!attributes.link)
        return std::nullopt;
    // The link's whole run, over neighbouring runs that differ only in other attributes.
    const auto& runs = m_attributedText->runs();
    // attributesAt gives the range of one run, from which the link is widened both ways. If {4, 3}
    // and {7, 5} carry the same address and only the second is bold, a tap on either yields {4,
    // 8}. Adjacent links with equal addresses therefore count as one.
    auto run = std::ranges::find(runs, range, &AttributedString::Run::range);
    auto first = run;
    while (first != runs.begin() && std::prev(first)->attributes.link == attributes.link)
        --first;
    auto last = run;
    while (std::next(last) != runs.end() && std::next(last)->attributes.link == attributes.link)
        ++last;
    const size_t start = first->range.location;
    return Link { *attributes.link, { start, last->range.location + last->range.length - start } };
}

// --- Touches ---

bool TextView::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (touches.empty())
        return false;
    m_touchStart = touches.front()->locationInView(this);
    m_touchIsTap = true;
    // While editing, no link is noted, so that a tap on one places the caret instead.
    m_touchedLink = isEditing() ? std::nullopt : linkAtPoint(m_touchStart);
    return m_editable || m_touchedLink;
}

void TextView::touchesMoved(const std::vector<const Touch*>& touches)
{
    if (!touches.empty() && distance(touches.front()->locationInView(this), m_touchStart) > tapSlop)
        m_touchIsTap = false;
}

void TextView::touchesEnded(const std::vector<const Touch*>& touches)
{
    auto self = weak_from_this().lock(); // the delegate may drop the last other reference
    const Point end = touches.empty() ? m_touchStart : touches.front()->locationInView(this);
    // The end point is measured too, as the finger may lift further away than the last move told.
    // A distance of exactly tapSlop still counts as a tap.
    const bool tap = m_touchIsTap && distance(end, m_touchStart) <= tapSlop && pointInside(end);
    m_touchIsTap = false;
    // The link is taken out before the delegate runs, so none is left over for a later touch. A
    // touch that began on a link but was no tap goes on below and can begin editing.
    if (auto link = std::exchange(m_touchedLink, std::nullopt); link && tap) {
        // What the delegate answers opens nothing more here (see the class comment).
        if (auto delegate = m_delegate.lock())
            delegate->textView_shouldInteractWithURL_inRange(*this, link->url, link->range);
        return;
    }
    if (!m_editable)
        return;
    if (!isEditing()) {
        becomeFirstResponder();
        // The touch that begins editing leaves the caret where it was; only a later tap moves it.
        return;
    }
    if (tap) {
        if (auto index = characterIndexAtPoint(end))
            select({ *index, 0 }, true);
    }
}

void TextView::touchesCancelled(const std::vector<const Touch*>&)
{
    m_touchedLink.reset();
    m_touchIsTap = false;
}

double TextView::tallestLineBound() const
{
    double largest = m_font.size;
    if (m_attributedText) {
        for (const auto& run : m_attributedText->runs())
            largest = std::max(largest, run.attributes.font.value_or(AttributedString::defaultFont()).size);
    }
    // A largest font size of 12 gives 136, one of 20 gives 160.
    return 100 + 3 * largest;
}

void TextView::drawKeptText(Painter& painter, Rect area, const TextOptions& options)
{
    // Text laid out for a taller area draws the same lines in sight: those it has more start
    // below the clip. One laid out again for an area reaching further down (the view scrolled)
    // takes a screen's height more, so that scrolling on lays it out once per screen.
    const bool covers = m_laidOut && m_laidOutSize.width == area.width() && m_laidOutSize.height >= area.height()
        && m_laidOutFonts == PangoText::fontGeneration();
    if (!covers) {
        Size size = area.size;
        // Only a layout of the same width grows this way. With a clip 600 high, an area 700 high
        // is laid out to 1300, or to the full inset height if that is less; a first layout or a
        // new width takes just the area.
        if (m_laidOut && m_laidOutSize.width == area.width())
            size.height = std::min(bounds().inset(m_textContainerInset).height(), area.height() + painter.clipBounds().height());
        m_laidOut = painter.layOutAttributedText(*m_attributedText, size, options);
        m_laidOutSize = size;
        m_laidOutFonts = PangoText::fontGeneration();
    }
    // Drawn with the size it was laid out for, which may be taller than `area`.
    painter.drawLaidOutAttributedText(*m_laidOut, m_textColor, { area.origin, m_laidOutSize });
}

void TextView::draw(Painter& painter)
{
    // Text scrolled or clipped out of sight is not laid out: a long column of text views (an
    // article's body) lays out only those it shows.
    const Rect clip = painter.clipBounds();
    if (!bounds().intersects(clip)) {
        // Nor kept: only the text views in sight hold their laid-out text.
        m_laidOut.reset();
        return;
    }
    Rect area = bounds().inset(m_textContainerInset).inset(lineFragmentPadding, 0);
    // Nor the lines below it: the text is laid out down to the clip's bottom and a tall line's
    // height more, so that every line that starts in sight is drawn whole as before.
    const double drawnTo = clip.maxY() + tallestLineBound();
    // With the area's top at 8, the clip's bottom at 600 and a font of 12, drawnTo is 736 and the
    // height 728. A large top inset can put the area's top below drawnTo, hence the lower limit of
    // 0.
    if (drawnTo < area.maxY())
        area = { area.minX(), area.minY(), area.width(), std::max(drawnTo - area.minY(), 0.0) };
    TextOptions options { m_textAlignment, LineBreakMode::WordWrap, 0, false };
    if (!m_markedText.empty()) {
        TextRange composition;
        AttributedString text = composedText(&composition);
        // The merged text is laid out on each draw and leaves the kept layout alone, which belongs
        // to the text without the composition.
        painter.drawAttributedText(text, m_textColor, area, options);
        // A line under the composition on each line it takes.
        std::optional<Rect> run;
        auto underline = [&] {
            if (run)
                painter.fillRect({ run->minX(), run->maxY() - 1, run->width(), 1 }, m_textColor);
        };
        for (size_t i = composition.location; i < composition.location + composition.length; ++i) {
            const Rect character = rectInText(text, i);
            // Characters with the same top are on one line and widen its box; a new top draws the
            // finished line's underline and starts the next. Tops of 8, 8 and 23 give two
            // underlines, the last one drawn after the loop.
            if (run && run->minY() == character.minY()) {
                run = run->unionWith(character);
            } else {
                underline();
                run = character;
            }
        }
        underline();
    } else if (m_attributedText && m_attributedText->length() > 0) {
        drawKeptText(painter, area, options);
    } else if (!m_text.empty()) {
        painter.drawText(m_text, m_font, m_textColor, area, options);
    } else {
        painter.drawText(m_placeholder, m_font, Color::fromRGB255(199, 199, 205), area, options);
    }
    // Comes last so that the bar lies over the text. caretShown is shared by the text inputs of a
    // process context, so they blink together.
    if (isFirstResponder() && TextInput::caretShown())
        painter.fillRect(caretRect(), Color::fromRGB255(0, 122, 255));
}

}
