#include "platform/ui/TextInput.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ui;

namespace {

const Rgba kCaretBlue { 0, 122, 255, 255 };
const Rgba kRed { 255, 0, 0, 255 };

// Records what a field's delegate is asked and what a text view's is told.
struct InputLog : TextFieldDelegate, TextViewDelegate {
    std::vector<std::string> calls;
    bool textFieldShouldChangeCharacters(TextField&, TextRange, const std::string& text) override
    {
        calls.push_back("field change " + text);
        return true;
    }
    bool textViewShouldChangeText(TextView&, TextRange, const std::string& text) override
    {
        calls.push_back("view change " + text);
        return true;
    }
    void textViewDidChange(TextView&) override { calls.push_back("view did change"); }
};

struct TextInputFixture : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<InputLog> log = std::make_shared<InputLog>();

    TextInputFixture() { window->makeKeyAndVisible(); }

    static Rgba pixel(View& view, Point point) { return Renderer::snapshot(view)->pixelAt(int(point.x), int(point.y)); }
};

}

TEST_F(TextInputFixture, AFieldsCaretStandsAfterItsTextAndCompositionAsAligned)
{
    // 10-pt text: Latin letters 5 wide, Chinese 10, lines 12 high, so 9 from the top of a 30-pt
    // field; the caret is centred on the end of the line, kept inside the text area.
    struct Case {
        TextAlignment alignment;
        TextBorderStyle border;
        std::string text;
        std::string marked;
        double x;
    };
    const Case cases[] = {
        { TextAlignment::Left, TextBorderStyle::None, "", "", 0 },
        { TextAlignment::Left, TextBorderStyle::None, "ab", "", 9 },
        { TextAlignment::Center, TextBorderStyle::None, "", "", 49 },
        { TextAlignment::Center, TextBorderStyle::None, "ab", "", 54 },
        { TextAlignment::Right, TextBorderStyle::None, "ab", "", 98 },
        { TextAlignment::Left, TextBorderStyle::RoundedRect, "ab", "", 16 }, // 7 in from the border
        { TextAlignment::Left, TextBorderStyle::None, std::string(30, 'a'), "", 98 }, // too long: its end in view
        { TextAlignment::Left, TextBorderStyle::None, "ab", "中", 19 },
        { TextAlignment::Right, TextBorderStyle::RoundedRect, "ab", "中文", 91 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + "|" + c.marked);
        auto field = std::make_shared<TextField>(Rect(0, 100, 100, 30));
        field->setFont(Font::systemFont(10));
        field->setTextAlignment(c.alignment);
        field->setBorderStyle(c.border);
        window->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        field->setText(c.text);
        field->setMarkedText(c.marked);
        EXPECT_EQ(field->caretRect(), (Rect { c.x, 9, 2, 12 }));
        field->removeFromSuperview();
    }
}

TEST_F(TextInputFixture, AFieldsCompositionIsNoPartOfItsTextUntilTyped)
{
    auto field = std::make_shared<TextField>(Rect(0, 100, 100, 30));
    field->setFont(Font::systemFont(10));
    field->setDelegate(log);
    std::vector<std::string> events;
    field->addTarget(&events, ControlEvent::EditingChanged, [&events] { events.push_back("changed"); });
    window->addSubview(field);

    field->setMarkedText("zhong"); // not editing: nothing to compose into
    EXPECT_EQ(field->markedText(), "");

    field->becomeFirstResponder();
    field->insertText("ab");
    log->calls.clear();
    events.clear();
    field->setMarkedText("zhong");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->markedText(), "zhong");
    EXPECT_TRUE(log->calls.empty());
    EXPECT_TRUE(events.empty());

    // Typing the chosen text commits it and ends the composition.
    field->insertText("中");
    EXPECT_EQ(field->text(), "ab中");
    EXPECT_EQ(field->markedText(), "");
    EXPECT_EQ(log->calls, std::vector<std::string> { "field change 中" });
    EXPECT_EQ(events, std::vector<std::string> { "changed" });

    // Resigning commits a composition; a secure field takes none.
    field->setMarkedText("wen");
    field->resignFirstResponder();
    EXPECT_EQ(field->markedText(), "");
    EXPECT_EQ(field->text(), "ab中wen");
    field->traits().secureTextEntry = true;
    field->becomeFirstResponder();
    field->setMarkedText("mi");
    EXPECT_EQ(field->markedText(), "");
}

TEST_F(TextInputFixture, AnEditingFieldDrawsItsCompositionUnderlinedAndABlinkingCaret)
{
    auto field = std::make_shared<TextField>(Rect(0, 100, 100, 30));
    field->setFont(Font::systemFont(10));
    field->setTextColor(Color::redColor());
    field->setBackgroundColor(Color::whiteColor());
    field->setText("ab");
    window->addSubview(field);
    const Point caretAt { 10, 15 }; // after "ab"
    const Point underline { 20, 20 }; // under the composition's middle, the line's last row
    EXPECT_NE(pixel(*field, caretAt), kCaretBlue);

    // Editing makes the field draw again, now with its caret.
    window->clearNeedsDisplay();
    field->clearNeedsDisplay();
    field->becomeFirstResponder();
    EXPECT_TRUE(field->needsDisplay());
    EXPECT_TRUE(window->needsDisplay()); // the keyboard came up over it
    EXPECT_EQ(pixel(*field, caretAt), kCaretBlue);
    EXPECT_EQ(pixel(*field, underline), (Rgba { 255, 255, 255, 255 }));

    field->setMarkedText("中中");
    EXPECT_EQ(pixel(*field, underline), kRed);
    EXPECT_EQ(pixel(*field, { 30, 15 }), kCaretBlue); // after the composition

    // Blinking off hides the caret.
    TextInput::setCaretShown(false);
    EXPECT_NE(pixel(*field, { 30, 15 }), kCaretBlue);
    TextInput::setCaretShown(true);
    field->resignFirstResponder();
    EXPECT_NE(pixel(*field, { 30, 15 }), kCaretBlue);
    EXPECT_NE(pixel(*field, underline), kRed);
}

TEST_F(TextInputFixture, ATextViewsCompositionTakesTheSelectionsPlaceUntilTyped)
{
    // 10-pt text from (5, 8): Latin letters 5 wide, Chinese 10, lines 12 high.
    auto text = std::make_shared<TextView>(Rect(0, 100, 300, 100));
    text->setFont(Font::systemFont(10));
    text->setTextColor(Color::redColor());
    text->setBackgroundColor(Color::whiteColor());
    text->setDelegate(log);
    text->setText("ab中");
    window->addSubview(text);
    text->becomeFirstResponder();
    text->setSelectedRange({ 1, 1 }); // "b"

    text->setMarkedText("xy");
    EXPECT_EQ(text->text(), "ab中");
    EXPECT_EQ(text->caretRect(), (Rect { 5 + 15 - 1, 8, 2, 12 })); // after "axy"
    EXPECT_TRUE(log->calls.empty());
    EXPECT_EQ(pixel(*text, { 12, 19 }), kRed); // the line under "x"
    EXPECT_NE(pixel(*text, { 7, 19 }), kRed); // none under "a"

    text->insertText("X");
    EXPECT_EQ(text->text(), "aX中");
    EXPECT_EQ(text->markedText(), "");
    EXPECT_EQ(log->calls, (std::vector<std::string> { "view change X", "view did change" }));

    // An empty text composes in its font; resigning commits the composition.
    text->setText("");
    text->setMarkedText("中文");
    EXPECT_EQ(text->caretRect(), (Rect { 5 + 20 - 1, 8, 2, 12 }));
    text->resignFirstResponder();
    EXPECT_EQ(text->markedText(), "");
    EXPECT_EQ(text->text(), "中文");

    // Return is a new line.
    text->setText("");
    text->becomeFirstResponder();
    EXPECT_TRUE(text->insertReturn());
    EXPECT_EQ(text->text(), "\n");
}

namespace {

// What an input holds as its delegate hears its editing end.
struct EndLog : TextFieldDelegate, TextViewDelegate {
    std::vector<std::string> ended;
    void textFieldDidEndEditing(TextField& field) override { ended.push_back(field.text()); }
    void textViewDidEndEditing(TextView& view) override { ended.push_back(view.text()); }
};

struct Input {
    std::shared_ptr<View> view;
    TextInput* input;
};

Input makeInput(bool isView, Window& window, double y, const std::shared_ptr<EndLog>& log)
{
    if (isView) {
        auto view = std::make_shared<TextView>(Rect(0, y, 300, 60));
        view->setDelegate(log);
        window.addSubview(view);
        return { view, view.get() };
    }
    auto field = std::make_shared<TextField>(Rect(0, y, 300, 30));
    field->setDelegate(log);
    window.addSubview(field);
    return { field, field.get() };
}

}

TEST_F(TextInputFixture, ACompositionStaysInTheInputItWasTypedInWhenTheFocusMoves)
{
    // From a field or a text view to a field or a text view, by a click (the next one becomes
    // first responder) or by ending the editing (a tap beside the inputs).
    struct Case {
        bool fromView;
        bool toView;
        bool byEnding;
    };
    const Case cases[] = { { false, false, false }, { false, true, false }, { true, false, false }, { true, true, false },
        { false, false, true }, { true, false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from view " << c.fromView << ", to view " << c.toView << ", by ending " << c.byEnding);
        auto log = std::make_shared<EndLog>();
        Input from = makeInput(c.fromView, *window, 100, log);
        Input to = makeInput(c.toView, *window, 200, log);
        ASSERT_TRUE(from.view->becomeFirstResponder());
        from.input->insertText("王");
        from.input->setMarkedText("ni");

        if (c.byEnding)
            window->endEditing(true);
        else
            ASSERT_TRUE(to.view->becomeFirstResponder());

        const auto* fromText = c.fromView ? &static_cast<TextView&>(*from.view).text() : &static_cast<TextField&>(*from.view).text();
        EXPECT_EQ(*fromText, "王ni");
        EXPECT_EQ(from.input->markedText(), "");
        // Its delegate hears the end with the composition in the text: a form keeps that value.
        EXPECT_EQ(log->ended, std::vector<std::string> { "王ni" });
        EXPECT_EQ(to.input->markedText(), "");
        const auto* toText = c.toView ? &static_cast<TextView&>(*to.view).text() : &static_cast<TextField&>(*to.view).text();
        EXPECT_EQ(*toText, "");
        if (!c.byEnding) {
            // The next input composes afresh.
            to.input->setMarkedText("a");
            to.input->insertText("阿");
            EXPECT_EQ(*toText, "阿");
            EXPECT_EQ(*fromText, "王ni");
        }
        from.view->removeFromSuperview();
        to.view->removeFromSuperview();
    }
}

TEST_F(TextInputFixture, TabMovesOnlyAmongInputsATouchReaches)
{
    // A screen with two fields, perhaps slid aside, and perhaps a screen or a shade laid over it.
    struct Case {
        const char* name;
        double beneathX; // where the screen with the two fields lies
        bool screenOver; // a screen over the whole window, with a field of its own
        bool shadeOver; // a view over the whole window that takes no touches
        std::vector<std::string> order; // the fields Tab goes through from none, round once
    };
    const std::vector<Case> cases = {
        { "nothing over the fields", 0, false, false, { "upper", "lower" } },
        { "a field partly out of the window", -150, false, false, { "upper", "lower" } },
        { "a shade that takes no touches", 0, false, true, { "upper", "lower" } },
        { "a screen pushed over the one beneath", -320.0 / 3, true, false, { "over" } },
        { "a screen over the fields in place", 0, true, false, { "over" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto beneath = std::make_shared<View>(Rect(c.beneathX, 0, 320, 568));
        auto upper = std::make_shared<TextField>(Rect(10, 100, 300, 30));
        auto lower = std::make_shared<TextField>(Rect(10, 300, 300, 30));
        beneath->addSubview(upper);
        beneath->addSubview(lower);
        window->addSubview(beneath);
        auto over = std::make_shared<TextField>(Rect(10, 200, 300, 30));
        std::shared_ptr<View> cover;
        if (c.screenOver || c.shadeOver) {
            cover = std::make_shared<View>(Rect(0, 0, 320, 568));
            cover->setUserInteractionEnabled(!c.shadeOver);
            if (c.screenOver)
                cover->addSubview(over);
            window->addSubview(cover);
        }
        const std::map<const View*, std::string> names = { { upper.get(), "upper" }, { lower.get(), "lower" }, { over.get(), "over" } };

        std::vector<std::string> order;
        const View* current = nullptr;
        for (int step = 0; step < 4; ++step) {
            auto next = TextInput::nextInOrder(*window, current, false);
            ASSERT_TRUE(next);
            if (!order.empty() && names.at(next.get()) == order.front())
                break;
            order.push_back(names.at(next.get()));
            current = next.get();
        }
        EXPECT_EQ(order, c.order);

        beneath->removeFromSuperview();
        if (cover)
            cover->removeFromSuperview();
    }
}
