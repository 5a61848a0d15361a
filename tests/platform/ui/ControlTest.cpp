/*
 * Exercises the controls by touching them, typing into them and setting their values, then
 * compares what they report with an expected list. Touches go either straight to a control, in its
 * own coordinates, or through a dispatcher or driver that finds the control from a point in the
 * window. `record` turns a control's events into words, delegates write down their calls, and the
 * fixture notes when the keyboard shows and hides. The order within these lists is part of what is
 * checked. Text controls must be in the window and become first responder before they accept
 * typing.
 */
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "platform/ui/GeometryPrinting.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Gives each test a process and a key window on screen, and listens to the keyboard from the
// start, so that no show or hide is missed.
struct ControlFixture : ::testing::Test {
    // Built before the window and destroyed after it, so the window always has a process to live
    // in.
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::vector<std::string> keyboard; // "show (frame)" and "hide" in the order posted
    // Written by shows and hides alike, so it holds only the latest one's frame.
    Rect lastEndFrame;
    // Owns the keyboard observations: declared last, so they end before the members they write to.
    std::shared_ptr<int> observing = std::make_shared<int>(0);

    // Takes the environment as an argument because the process is built from it before the body
    // runs; a derived fixture can change the screen or keyboard only this way.
    explicit ControlFixture(testsupport::TestProcess::Environment environment = {})
        : process(std::move(environment))
    {
        window->makeKeyAndVisible();
        auto& center = base::NotificationCenter::defaultCenter();
        center.addObserver(observing, KeyboardWillShowNotification, nullptr, [this](const base::Notification& n) {
            keyboard.push_back("show");
            lastEndFrame = Keyboard::endFrame(n);
        });
        center.addObserver(observing, KeyboardWillHideNotification, nullptr, [this](const base::Notification& n) {
            keyboard.push_back("hide");
            lastEndFrame = Keyboard::endFrame(n);
        });
    }

    // Records the control's events as text.
    static void record(Control& control, std::vector<std::string>& events)
    {
        const std::pair<ControlEvent, const char*> names[] = {
            { ControlEvent::TouchDown, "down" },
            { ControlEvent::TouchDownRepeat, "repeat" },
            { ControlEvent::TouchUpInside, "up inside" },
            { ControlEvent::TouchUpOutside, "up outside" },
            { ControlEvent::TouchCancel, "cancel" },
            { ControlEvent::ValueChanged, "value" },
            { ControlEvent::EditingDidBegin, "begin" },
            { ControlEvent::EditingChanged, "changed" },
            { ControlEvent::EditingDidEnd, "end" },
            { ControlEvent::EditingDidEndOnExit, "exit" },
        };
        // The list's address doubles as the owner of the actions, which is what
        // `removeTarget(&events)` goes by later. The actions write through a reference, so the
        // list must still exist whenever the control fires.
        for (auto [event, name] : names)
            control.addTarget(&events, event, [&events, name = std::string(name)] { events.push_back(name); });
    }
};

// Records what a text field asks and is told, and answers as set.
struct FieldDelegate : TextFieldDelegate {
    std::vector<std::string> calls;
    // Answers to the questions below; tests flip them midway to refuse a step.
    bool allowBegin { true };
    bool allowEnd { true };
    bool allowChange { true };
    bool textFieldShouldBeginEditing(TextField&) override
    {
        calls.push_back("should begin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("did begin"); }
    bool textFieldShouldEndEditing(TextField&) override
    {
        calls.push_back("should end");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("did end"); }
    bool textFieldShouldChangeCharacters(TextField& field, TextRange range, const std::string& text) override
    {
        // Records the field's text as it is when asked, which is before the change: typing into an
        // empty field gives "change 0+0 'a😀' of ''".
        calls.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" + text + "' of '" + field.text() + "'");
        return allowChange;
    }
    bool textFieldShouldReturn(TextField&) override
    {
        calls.push_back("return");
        return true;
    }
};

}

TEST_F(ControlFixture, AButtonTakenOutOfTheWindowBetweenDownAndUpDoesNotFire)
{
    // `between` runs after the finger goes down and before it lifts.
    struct Case {
        const char* name;
        std::function<void(Button&, Window&)> between;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { "left in place", [](Button&, Window&) { }, { "down", "up inside" } },
        { "removed", [](Button& button, Window&) { button.removeFromSuperview(); }, { "down", "cancel" } },
        { "its superview removed", [](Button& button, Window&) { button.superview()->removeFromSuperview(); }, { "down", "cancel" } },
        { "moved to another window", [](Button& button, Window&) {
             // Static, so that the other window outlives this call and the button is still inside
             // it when the finger lifts.
             static auto other = std::make_shared<Window>();
             other->addSubview(button.shared_from_this());
         }, { "down", "cancel" } },
    };
    for (const auto& c : cases) {
        // An extra view between window and button, so that a case can take the button out along
        // with its superview.
        auto holder = std::make_shared<View>(Rect(0, 0, 320, 480));
        window->addSubview(holder);
        auto button = std::make_shared<Button>(Rect(10, 10, 100, 40));
        holder->addSubview(button);
        std::vector<std::string> events;
        record(*button, events);

        // The dispatcher works in window coordinates: (20, 20) lies inside the button, whose
        // corner is at (10, 10). The finger lifts where it went down, so only `between` can turn
        // "up inside" into "cancel".
        TouchDispatcher touches(window);
        touches.touchesBegan({ { 1, { 20, 20 } } });
        c.between(*button, *window);
        touches.touchesEnded({ { 1, { 20, 20 } } });

        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
        // Both are removed, as the button may by now be in the other window and no longer under
        // the holder.
        holder->removeFromSuperview();
        button->removeFromSuperview();
    }
}

TEST_F(ControlFixture, TouchesBecomeEventsAndDisabledControlsIgnoreThem)
{
    auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
    std::vector<std::string> events;
    record(*button, events);

    // Called straight on the control, so the points are in its own coordinates and no window is
    // needed.
    button->touchBegan({ 10, 10 });
    EXPECT_TRUE(button->isHighlighted());
    button->touchMoved({ 150, 10 });
    EXPECT_FALSE(button->isHighlighted()); // dragged outside
    button->touchEnded({ 150, 10 });
    // The second argument of 2 makes the press report "repeat" instead of "down".
    button->touchBegan({ 10, 10 }, 2);
    button->touchEnded({ 50, 20 });
    button->touchBegan({ 10, 10 });
    button->touchCancelled();
    EXPECT_EQ(events, (std::vector<std::string> { "down", "up outside", "repeat", "up inside", "down", "cancel" }));

    events.clear();
    button->setEnabled(false);
    button->touchBegan({ 10, 10 });
    button->touchEnded({ 10, 10 });
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(button->state(), ControlStateDisabled);

    // An owner removes its own actions, for one event or for all.
    button->removeTarget(&events, ControlEvent::TouchDown);
    // `record` added one action for each event, so taking out the one for "down" must leave the
    // one for "up inside".
    EXPECT_EQ(button->actionCount(ControlEvent::TouchDown), 0u);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 1u);
    button->removeTarget(&events);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 0u);
}

TEST_F(ControlFixture, DisablingDuringATouchEndsItAndClearsTheHighlight)
{
    // Disabled after the press, the touch then ends, is cancelled, or goes on after re-enabling.
    enum class Then { End, Cancel, EnableMoveEnd };
    for (Then then : { Then::End, Then::Cancel, Then::EnableMoveEnd }) {
        SCOPED_TRACE(int(then));
        auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
        button->setTitle("Go");
        // A title of its own for the highlighted state, so the label shows whether the highlight
        // was really dropped and the title put back.
        button->setTitle("Going", ControlStateHighlighted);
        std::vector<std::string> events;
        record(*button, events);

        button->touchBegan({ 10, 10 });
        button->setEnabled(false);
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_FALSE(button->isTracking());
        EXPECT_EQ(button->titleLabel()->text(), "Go");
        switch (then) {
        case Then::End:
            button->touchEnded({ 10, 10 });
            break;
        case Then::Cancel:
            button->touchCancelled();
            break;
        case Then::EnableMoveEnd:
            button->setEnabled(true);
            button->touchMoved({ 20, 10 }); // the touch was cut short: it no longer counts
            EXPECT_FALSE(button->isHighlighted());
            button->touchEnded({ 20, 10 });
            break;
        }
        EXPECT_FALSE(button->isHighlighted());
        // Disabling sends no "cancel", and whatever the old touch does afterwards is not reported
        // either.
        EXPECT_EQ(events, (std::vector<std::string> { "down" }));

        // The next touch on the enabled control works as usual.
        button->setEnabled(true);
        button->touchBegan({ 10, 10 });
        EXPECT_TRUE(button->isHighlighted());
        button->touchEnded({ 10, 10 });
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(events, (std::vector<std::string> { "down", "down", "up inside" }));
    }

    // A dragged slider thumb stops following when the slider is disabled.
    auto slider = std::make_shared<Slider>(Rect(0, 0, 228, 30));
    slider->setMaximumValue(100);
    slider->setValue(50);
    // At 50 of 100 the thumb covers x 100 to 128, so this grabs it at its centre.
    slider->touchBegan({ 114, 15 });
    ASSERT_TRUE(slider->isTracking());
    slider->setEnabled(false);
    slider->touchMoved({ 200, 15 });
    slider->touchEnded({ 200, 15 });
    // Had the thumb followed, the 86 pt of the move over 200 pt of travel would have added 43.
    EXPECT_EQ(slider->value(), 50);
    EXPECT_FALSE(slider->isHighlighted());
}

TEST_F(ControlFixture, ButtonShowsTheValuesOfItsStateOrElseOfNormal)
{
    auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
    // Both images have the same size, since they are told apart by identity and not by look.
    auto normal = std::make_shared<Image>(Size { 20, 20 });
    auto pressed = std::make_shared<Image>(Size { 20, 20 });
    button->setTitle("Go");
    button->setTitle("Going", ControlStateHighlighted);
    button->setTitleColor(Color::redColor());
    button->setBackgroundImage(normal);
    button->setBackgroundImage(pressed, ControlStateHighlighted);

    EXPECT_EQ(button->currentTitle(), "Go");
    EXPECT_EQ(button->titleLabel()->text(), "Go");
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "Going");
    EXPECT_EQ(button->titleLabel()->text(), "Going");
    EXPECT_EQ(button->currentBackgroundImage(), pressed);
    EXPECT_EQ(button->currentTitleColor(), Color::redColor()); // falls back to normal
    button->setHighlighted(false);
    button->setSelected(true);
    // Selected has no title of its own, so the normal one shows; asking for that state's title
    // further down gives an empty one, without the fallback.
    EXPECT_EQ(button->currentTitle(), "Go");
    EXPECT_EQ(button->currentBackgroundImage(), normal);
    EXPECT_EQ(button->title(ControlStateSelected), ""); // only what was set for that state
    // The title and image views are the button's own and take no touches.
    EXPECT_EQ(button->titleLabel()->superview(), button);
    EXPECT_EQ(button->hitTest({ 50, 20 }), button);
}

TEST_F(ControlFixture, AButtonMeasuresItsTitleAndImage)
{
    // The title "提问" in the system font 15 is 30 x 18; the image 16 x 14.
    auto icon = std::make_shared<Image>(Size { 16, 14 });
    // The size the button asks for, and where its two parts land in a button of 100 x 40.
    struct Case {
        const char* name;
        bool title;
        bool image;
        EdgeInsets content;
        EdgeInsets imageInsets;
        EdgeInsets titleInsets;
        Size fits;
        Rect imageFrame;
        Rect titleFrame;
    };
    // Image and title are centred as one row, each centred in height by itself. For "both" the row
    // is 16 + 30 = 46 wide and starts at (100 - 46) / 2 = 27, with the title at 27 + 16 = 43; the
    // tops are (40 - 14) / 2 = 13 and (40 - 18) / 2 = 11. Content insets, given as top, left,
    // bottom and right, add to the size and shrink the room: 88 x 32 is left from (4, 2), so the
    // row starts at 4 + (88 - 46) / 2 = 25. A missing part has an empty frame at its place in the
    // row.
    const Case cases[] = {
        { "title", true, false, {}, {}, {}, { 30, 18 }, { 35, 20, 0, 0 }, { 35, 11, 30, 18 } },
        { "image", false, true, {}, {}, {}, { 16, 14 }, { 42, 13, 16, 14 }, { 58, 20, 0, 0 } },
        { "both", true, true, {}, {}, {}, { 46, 18 }, { 27, 13, 16, 14 }, { 43, 11, 30, 18 } },
        { "content insets", true, true, { 2, 4, 6, 8 }, {}, {}, { 58, 26 }, { 25, 11, 16, 14 }, { 41, 9, 30, 18 } },
        // A gap made by the insets moves each half the inset and shrinks neither.
        { "spaced", true, true, {}, { 0, 0, 0, 10 }, { 0, 10, 0, 0 }, { 46, 18 }, { 22, 13, 16, 14 }, { 48, 11, 30, 18 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
        if (c.title)
            button->setTitle("提问");
        if (c.image)
            button->setImage(icon);
        button->setContentEdgeInsets(c.content);
        button->setImageEdgeInsets(c.imageInsets);
        // Unlike the content insets, these two leave the size alone. In "spaced" the image's right
        // inset of 10 moves it from 27 to 22 and the title's left inset of 10 moves it from 43 to
        // 48, while the size stays at 46.
        button->setTitleEdgeInsets(c.titleInsets);
        EXPECT_EQ(button->sizeThatFits({}), c.fits);
        button->layoutIfNeeded();
        EXPECT_EQ(button->imageView()->frame(), c.imageFrame);
        EXPECT_EQ(button->titleLabel()->frame(), c.titleFrame);
    }

    // A title longer than the room beside the image is cut to it.
    auto narrow = std::make_shared<Button>(Rect(0, 0, 40, 20));
    narrow->setImage(icon);
    narrow->setTitle("很长的按钮标题");
    narrow->layoutIfNeeded();
    // The image keeps its 16 of the 40, which leaves 24.
    EXPECT_EQ(narrow->titleLabel()->frame().width(), 24);
}

TEST_F(ControlFixture, TheKeyboardIsDrawnOverTheWindowAndTakesTheTouchesOnIt)
{
    // A window of the screen's size with a button along its bottom and a field at its top.
    window->setFrame(Screen::main().bounds());
    window->setBackgroundColor(Color::redColor());
    const double bottom = window->bounds().maxY();
    auto button = std::make_shared<Button>(Rect(0, bottom - 40, window->bounds().width(), 40));
    auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    window->addSubview(button);
    window->addSubview(field);
    // Draws the window anew on each call, so it sees the keyboard come and go. The point lies 5 pt
    // above the bottom edge, within the button; the button has no background, so the window's red
    // shows through it.
    auto below = [&] { return Renderer::snapshot(*window)->pixelAt(1, int(bottom) - 5); };
    EXPECT_EQ(below().r, 255);
    EXPECT_EQ(window->hitTest({ 100, bottom - 20 }), button);

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(Keyboard::frameIn(*window), Rect(0, bottom - Keyboard::height(), window->bounds().width(), Keyboard::height()));
    EXPECT_EQ(below().r, 209); // the keyboard's grey
    EXPECT_EQ(below().b, 219);
    // The window itself answers for a point on the keyboard, so a touch there does not reach the
    // button underneath.
    EXPECT_EQ(window->hitTest({ 100, bottom - 20 }), window);
    // Above the keyboard, views are hit as before.
    EXPECT_EQ(window->hitTest({ 20, 20 }), field);
    // The keys lie within the keyboard, the space bar on the bottom row.
    auto keys = Keyboard::keys(320);
    for (const auto& key : keys)
        EXPECT_TRUE(Rect(0, 0, 320, Keyboard::defaultHeight).containsRect(key.frame)) << key.label;

    field->resignFirstResponder();
    EXPECT_TRUE(Keyboard::frameIn(*window).isEmpty());
    EXPECT_EQ(below().r, 255);
    EXPECT_EQ(window->hitTest({ 100, bottom - 20 }), button);
}

TEST_F(ControlFixture, TextFieldAsksItsDelegateAndBringsUpTheKeyboard)
{
    auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    auto delegate = std::make_shared<FieldDelegate>();
    field->setDelegate(delegate);
    window->addSubview(field);
    std::vector<std::string> events;
    record(*field, events);

    delegate->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->insertText("x")); // the keyboard types only into the first responder
    // A refused start must not bring the keyboard up either.
    EXPECT_TRUE(keyboard.empty());

    delegate->allowBegin = true;
    // Drops the question asked in the refused attempt, so the list below starts with the tap.
    delegate->calls.clear();
    field->touchBegan({ 5, 5 });
    field->touchEnded({ 5, 5 }); // a tap starts editing
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(Application::shared().firstResponder(), field);
    EXPECT_EQ(keyboard, (std::vector<std::string> { "show" }));
    // The default screen is 320 x 568 and the keyboard 216 high, so its top is at 352.
    EXPECT_EQ(lastEndFrame, Rect(0, 568 - 216, 320, 216));

    // Ranges count UTF-16 units: the emoji is two, and deleting takes both.
    field->insertText("a😀");
    // The text is 3 units long, "a" and the emoji's two, so the delegate is asked about 2 units
    // from position 1.
    field->deleteBackward();
    delegate->allowChange = false;
    EXPECT_FALSE(field->insertText("b"));
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(field->pressReturn());
    EXPECT_EQ(delegate->calls,
        (std::vector<std::string> { "should begin", "did begin", "change 0+0 'a😀' of ''", "change 1+2 '' of 'a😀'",
            "change 1+0 'b' of 'a'", "return" }));
    // "begin" comes before "up inside", so editing has already started when the touch's own event
    // goes out. Inserting and deleting give a "changed" each, the refused "b" gives none, and
    // return gives "exit".
    EXPECT_EQ(events, (std::vector<std::string> { "down", "begin", "up inside", "changed", "changed", "exit" }));

    // Program-set text tells nobody.
    delegate->calls.clear();
    field->setText("set");
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(ControlFixture, EditingEndsByRequestByForceOrByRemoval)
{
    auto first = std::make_shared<TextField>(Rect(0, 0, 100, 30));
    auto second = std::make_shared<TextField>(Rect(0, 40, 100, 30));
    auto delegate = std::make_shared<FieldDelegate>();
    // Only the first field has a delegate, so the calls below are all about that one.
    first->setDelegate(delegate);
    auto form = std::make_shared<View>(Rect(0, 0, 320, 200));
    form->addSubview(first);
    form->addSubview(second);
    window->addSubview(form);

    first->becomeFirstResponder();
    // Handing over to another field keeps the keyboard up: no hide in between.
    second->becomeFirstResponder();
    EXPECT_EQ(keyboard, (std::vector<std::string> { "show", "show" }));
    // The first field is asked and told that it ends as part of the second one's
    // `becomeFirstResponder`.
    EXPECT_EQ(delegate->calls, (std::vector<std::string> { "should begin", "did begin", "should end", "did end" }));

    // A delegate may refuse to end editing, unless editing is ended by force.
    first->becomeFirstResponder();
    delegate->calls.clear();
    delegate->allowEnd = false;
    // Called on the form, which finds the editing field among its subviews.
    EXPECT_FALSE(form->endEditing(false));
    EXPECT_TRUE(first->isFirstResponder());
    EXPECT_FALSE(second->becomeFirstResponder()); // nor can another field take over
    EXPECT_TRUE(form->endEditing(true));
    EXPECT_FALSE(first->isFirstResponder());
    // One "should end" is from the polite request and one from the second field's attempt to take
    // over. The forced end does not ask, it only tells.
    EXPECT_EQ(delegate->calls, (std::vector<std::string> { "should end", "should end", "did end" }));
    EXPECT_EQ(keyboard.back(), "hide");
    // A hide ends with the keyboard just below the screen: its top is at 568 and its size is
    // unchanged.
    EXPECT_EQ(lastEndFrame, Rect(0, 568, 320, 216));

    // endEditing outside the responder's branch leaves it alone; removal from the window resigns.
    delegate->allowEnd = true;
    second->becomeFirstResponder();
    auto elsewhere = std::make_shared<View>();
    window->addSubview(elsewhere);
    // True although a field is editing elsewhere, because nothing in this view's own branch stood
    // in the way.
    EXPECT_TRUE(elsewhere->endEditing(true));
    EXPECT_TRUE(second->isFirstResponder());
    // The field is not removed itself: its superview going is enough.
    form->removeFromSuperview();
    EXPECT_EQ(Application::shared().firstResponder(), nullptr);
    EXPECT_EQ(keyboard.back(), "hide");
}

// The same fixture on a shorter screen with a taller keyboard, to show that frames are worked out
// from the environment and not from fixed numbers.
struct TallKeyboardFixture : ControlFixture {
    TallKeyboardFixture() : ControlFixture({ .keyboardHeight = 252, .screenSize = std::pair(320.0, 480.0) }) { }
};

TEST_F(TallKeyboardFixture, KeyboardFollowsTheScreenAndItsHeight)
{
    auto field = std::make_shared<TextField>(Rect(0, 0, 100, 30));
    window->addSubview(field);
    field->becomeFirstResponder();
    // The keyboard sits at the bottom of the screen: 480 - 252 = 228.
    EXPECT_EQ(lastEndFrame, Rect(0, 228, 320, 252));
    EXPECT_TRUE(Keyboard::isVisible());
    field->setEnabled(false);
    field->resignFirstResponder();
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_FALSE(field->becomeFirstResponder()); // a disabled field cannot edit
}

TEST_F(ControlFixture, TextViewTellsItsDelegateOfEveryChange)
{
    // The question whether to begin is answered but not written down, so the refused attempt
    // leaves no trace in `calls`.
    struct Delegate : TextViewDelegate {
        std::vector<std::string> calls;
        bool editable { true };
        bool textViewShouldBeginEditing(TextView&) override { return editable; }
        void textViewDidBeginEditing(TextView&) override { calls.push_back("begin"); }
        void textViewDidChange(TextView& view) override { calls.push_back("changed to '" + view.text() + "'"); }
        void textViewDidEndEditing(TextView&) override { calls.push_back("end"); }
    };
    auto textView = std::make_shared<TextView>(Rect(0, 0, 300, 100));
    auto delegate = std::make_shared<Delegate>();
    textView->setDelegate(delegate);
    window->addSubview(textView);

    delegate->editable = false;
    EXPECT_FALSE(textView->becomeFirstResponder());
    delegate->editable = true;
    // Goes through the window, so it also shows that the tap finds the text view and is taken as a
    // tap.
    testsupport::TouchDriver(window).tap({ 50, 50 }); // a tap starts editing
    ASSERT_TRUE(textView->isEditing());
    textView->insertText("hi");
    // A line break is plain text here and counts as a change, where a text field's return key is a
    // question to the delegate.
    textView->insertText("\n");
    textView->deleteBackward();
    textView->setEditable(false); // ends editing
    EXPECT_EQ(delegate->calls,
        (std::vector<std::string> { "begin", "changed to 'hi'", "changed to 'hi\n'", "changed to 'hi'", "end" }));
    // The delegate would still allow it; the view's own setting is enough to refuse.
    EXPECT_FALSE(textView->becomeFirstResponder());
}

TEST_F(ControlFixture, SliderClampsItsValueAndFollowsADraggedThumb)
{
    auto slider = std::make_shared<Slider>(Rect(0, 0, 228, 30)); // 200 pt of travel for a 28-pt thumb
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setValue(150);
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(-5);
    EXPECT_EQ(slider->value(), 0);
    slider->setValue(50);
    // Half of the 200 pt of travel puts the thumb at x 100, and (30 - 28) / 2 = 1 centres it in
    // height.
    EXPECT_EQ(slider->thumbRect(), Rect(100, 1, 28, 28));

    std::vector<std::string> events;
    record(*slider, events);
    // A touch away from the thumb does not move it.
    slider->touchBegan({ 200, 15 });
    // The press at 200 is well right of the thumb, which ends at 128. The touch is still reported,
    // but without a "value".
    slider->touchMoved({ 220, 15 });
    slider->touchEnded({ 220, 15 });
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(events, (std::vector<std::string> { "down", "up inside" }));

    // Grabbed 4 pt right of its centre and moved 40 pt right: 20 more; past the end it stops at 100.
    events.clear();
    slider->touchBegan({ 118, 15 });
    slider->touchMoved({ 158, 15 });
    // 40 of 200 pt is a fifth of the range, so 50 becomes 70. The thumb keeps its distance from
    // the finger; jumping to centre on it would give (158 - 14) / 2 = 72.
    EXPECT_DOUBLE_EQ(slider->value(), 70);
    // Far outside the slider the drag goes on and the value stops at the maximum; lifting there
    // reports "up outside" and the value stays.
    slider->touchMoved({ 400, 15 });
    slider->touchEnded({ 400, 15 });
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(events, (std::vector<std::string> { "down", "value", "value", "up outside" }));

    // Not continuous: one value change when the finger lifts.
    events.clear();
    slider->setContinuous(false);
    // At 100 the thumb covers 200 to 228, so 214 is its centre; dragged to 14, it is at the very
    // start. The two moves stay silent, and the one "value" comes just before "up inside".
    slider->touchBegan({ 214, 15 });
    slider->touchMoved({ 114, 15 });
    slider->touchMoved({ 14, 15 });
    slider->touchEnded({ 14, 15 });
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(events, (std::vector<std::string> { "down", "value", "up inside" }));

    // Limits that cross move each other.
    slider->setMinimumValue(200);
    // The new minimum lies above the maximum of 100, so it pushes the maximum up, and the value
    // follows from 0 to 200.
    EXPECT_EQ(slider->maximumValue(), 200);
    EXPECT_EQ(slider->value(), 200);
    slider->setMaximumValue(-1);
    EXPECT_EQ(slider->minimumValue(), -1);
    EXPECT_EQ(slider->value(), -1);
}

TEST_F(ControlFixture, SwitchPageControlAndSpinnerRespondAsThePlatformDoes)
{
    auto toggle = std::make_shared<Switch>(Rect(10, 10, 200, 200));
    // The size asked for is ignored and only the origin is kept: a switch has one size.
    EXPECT_EQ(toggle->frame(), Rect(10, 10, 51, 31));
    std::vector<std::string> events;
    record(*toggle, events);
    toggle->touchBegan({ 5, 5 });
    toggle->touchEnded({ 5, 5 });
    EXPECT_TRUE(toggle->isOn());
    toggle->touchBegan({ 5, 5 });
    toggle->touchEnded({ 90, 5 }); // lifted outside: no change
    EXPECT_TRUE(toggle->isOn());
    // Setting it from code sends nothing, so the list has a single "value", from the first tap.
    toggle->setOn(false);
    EXPECT_EQ(events, (std::vector<std::string> { "down", "value", "up inside", "down", "up outside" }));

    auto dots = std::make_shared<PageControl>(Rect(0, 0, 200, 37));
    dots->setNumberOfPages(5);
    dots->setCurrentPage(9);
    // Pages count from 0, so the highest of five is 4.
    EXPECT_EQ(dots->currentPage(), 4);
    dots->setCurrentPage(2);
    dots->layoutIfNeeded();
    ASSERT_EQ(dots->subviews().size(), 5u);
    // Five dots of 7 and four gaps of 9 make 71; (200 - 71) / 2 = 64.5 and (37 - 7) / 2 = 15.
    EXPECT_EQ(dots->subviews()[0]->frame(), Rect(64.5, 15, 7, 7)); // 5 dots in 71 pt, centred
    EXPECT_EQ(dots->subviews()[2]->backgroundColor(), dots->currentPageIndicatorTintColor());
    events.clear();
    record(*dots, events);
    // Far right of the last dot, yet it moves just one page on, from 2 to 3; the tap at the far
    // left moves one back.
    dots->touchBegan({ 190, 18 });
    dots->touchEnded({ 190, 18 });
    EXPECT_EQ(dots->currentPage(), 3);
    dots->touchBegan({ 10, 18 });
    dots->touchEnded({ 10, 18 });
    EXPECT_EQ(dots->currentPage(), 2);
    // Only the page changes are counted, as the list also holds the touches' own events.
    EXPECT_EQ(std::count(events.begin(), events.end(), "value"), 2);
    dots->setNumberOfPages(2);
    // Fewer pages pull the current page along, here from 2 to the new last one, 1.
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(dots->subviews().size(), 2u);
    dots->setNumberOfPages(1);
    dots->setHidesForSinglePage(true);
    EXPECT_TRUE(dots->subviews()[0]->isHidden());

    auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    EXPECT_EQ(spinner->frame().size, Size(37, 37));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    spinner->setHidesWhenStopped(false);
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // Takes effect at once on a spinner that has already stopped.
    spinner->setHidesWhenStopped(true);
    EXPECT_TRUE(spinner->isHidden());
}

TEST_F(ControlFixture, SearchBarReportsEditingSearchAndCancel)
{
    // Writes down the text with the call: "text" uses the one passed in and "search" the one read
    // back from the bar, so the two must agree.
    struct Delegate : SearchBarDelegate {
        std::vector<std::string> calls;
        void searchBarTextDidBeginEditing(SearchBar&) override { calls.push_back("begin"); }
        void searchBarTextDidChange(SearchBar&, const std::string& text) override { calls.push_back("text " + text); }
        void searchBarSearchButtonClicked(SearchBar& bar) override { calls.push_back("search " + bar.text()); }
        void searchBarCancelButtonClicked(SearchBar&) override { calls.push_back("cancel"); }
        void searchBarTextDidEndEditing(SearchBar&) override { calls.push_back("end"); }
    };
    auto bar = std::make_shared<SearchBar>(Rect(0, 0, 320, 10));
    auto delegate = std::make_shared<Delegate>();
    bar->setDelegate(delegate);
    bar->setPlaceholder("新闻搜索");
    bar->sizeToFit();
    // Only the height is fitted, from 10 to 44; the width stays as given.
    EXPECT_EQ(bar->frame(), Rect(0, 0, 320, 44));
    window->addSubview(bar);

    EXPECT_TRUE(bar->becomeFirstResponder());
    // The bar does not become first responder itself but passes the role to the field inside it.
    EXPECT_EQ(Application::shared().firstResponder(), bar->searchField());
    EXPECT_EQ(keyboard, (std::vector<std::string> { "show" }));
    bar->setShowsCancelButton(true, true);
    bar->layoutIfNeeded();
    EXPECT_FALSE(bar->cancelButton()->isHidden());
    EXPECT_EQ(bar->cancelButton()->currentTitle(), "取消");
    // The button takes 60 at the right and 8 is left as a gap, so the field ends at 252.
    EXPECT_EQ(bar->searchField()->frame().maxX(), 320 - 60 - 8);

    bar->searchField()->insertText("雨");
    bar->searchField()->pressReturn(); // the search key leaves editing on
    EXPECT_TRUE(bar->isEditing());
    bar->cancelButton()->touchBegan({ 5, 5 });
    bar->cancelButton()->touchEnded({ 5, 5 });
    bar->resignFirstResponder();
    EXPECT_EQ(delegate->calls, (std::vector<std::string> { "begin", "text 雨", "search 雨", "cancel", "end" }));
    EXPECT_EQ(bar->placeholder(), "新闻搜索");
}

TEST_F(ControlFixture, SearchBarsMadeAfterTheCancelButtonAppearanceIsSetTakeIt)
{
    // Made before the appearance changes, for comparison: it must keep the default colour and the
    // shadow offset of (0, -1).
    auto before = std::make_shared<SearchBar>();
    Color red = Color::fromRGB255(212, 44, 44);
    // The appearance is handed out by reference and changed in place; a bar reads it when it is
    // made.
    SearchBar::cancelButtonAppearance().titleColor = red;
    SearchBar::cancelButtonAppearance().titleShadowOffset = Size(0, 0);
    auto after = std::make_shared<SearchBar>();

    EXPECT_EQ(after->cancelButton()->titleColor(ControlStateNormal), red);
    EXPECT_EQ(after->cancelButton()->currentTitleColor(), red);
    EXPECT_EQ(after->cancelButton()->titleLabel()->shadowOffset(), Size(0, 0));
    EXPECT_NE(before->cancelButton()->currentTitleColor(), red);
    EXPECT_EQ(before->cancelButton()->titleLabel()->shadowOffset(), Size(0, -1));
}

TEST_F(ControlFixture, LabelDrawsItsShadowOnlyWithAShadowColour)
{
    auto label = std::make_shared<Label>(Rect(0, 0, 80, 30));
    label->setBackgroundColor(Color::whiteColor());
    label->setText("新闻 News");
    label->setShadowOffset({ 0, 3 });
    // Counts pixels that are nearly pure red. The background is white and the text is not red, so
    // any that turn up belong to the shadow; the limits leave out edges blended towards white.
    auto redPixels = [&] {
        auto picture = Snapshot::ofView(*label);
        int count = 0;
        for (int y = 0; y < picture->pixelHeight(); ++y) {
            for (int x = 0; x < picture->pixelWidth(); ++x) {
                Rgba p = picture->pixelAt(x, y);
                count += p.r > 200 && p.g < 80 && p.b < 80;
            }
        }
        return count;
    };
    EXPECT_EQ(redPixels(), 0);
    label->setShadowColor(Color::redColor());
    // Asks only for some red, since the exact number depends on the font and how its edges are
    // drawn.
    EXPECT_GT(redPixels(), 0);
}
