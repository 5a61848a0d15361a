/*
 * Tests the on-screen keyboard at two levels. The layout and typing tests ask Keyboard for keys,
 * hits and typable text from a width, type and page, and need no window. The fixture tests focus a
 * text field in a window, find the middle of a key through the same layout functions and tap
 * there, so that a touch goes the whole way to the field's text. Page, shift and type are kept by
 * Keyboard between taps, so the taps of one test build on each other.
 */
#include "platform/ui/Keyboard.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ui;

namespace {

std::vector<std::string> labelsOf(const std::vector<Keyboard::Key>& keys)
{
    std::vector<std::string> labels;
    for (const auto& key : keys)
        labels.push_back(key.label);
    return labels;
}

}

TEST(KeyboardLayout, EveryLayoutKeepsItsKeysApartInsideTheKeyboard)
{
    struct Case {
        double width;
        KeyboardType type;
        Keyboard::Page page;
        size_t count;
    };
    // The 5 beside the 26 letters are shift, delete, the page key, space and return; without shift
    // the symbols page has 4 beside its 25. The number pad has ten digits and delete, 11 in all.
    const Case cases[] = {
        { 320, KeyboardType::Default, Keyboard::Page::Letters, 26 + 5 },
        { 375, KeyboardType::EmailAddress, Keyboard::Page::Letters, 26 + 5 },
        { 320, KeyboardType::Default, Keyboard::Page::Symbols, 25 + 4 }, // no shift among symbols
        { 320, KeyboardType::NumberPad, Keyboard::Page::Letters, 11 },
        { 414, KeyboardType::PhonePad, Keyboard::Page::Symbols, 11 }, // a pad has one page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto keys = Keyboard::keys(c.width, c.type, c.page);
        EXPECT_EQ(keys.size(), c.count);
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(Rect(0, 0, c.width, Keyboard::defaultHeight).containsRect(keys[i].frame)) << keys[i].label;
            for (size_t j = i + 1; j < keys.size(); ++j) {
                const Rect overlap = keys[i].frame.intersection(keys[j].frame);
                // Keys that merely touch share an edge, an overlap of zero width or height, and
                // pass; only a shared area fails.
                EXPECT_TRUE(overlap.width() <= 0 || overlap.height() <= 0) << keys[i].label << " " << keys[j].label;
            }
        }
    }

    // The number pad's grid fills the keyboard's width, 6 points in from each side.
    const auto pad = Keyboard::keys(320, KeyboardType::NumberPad);
    EXPECT_EQ(labelsOf(pad), (std::vector<std::string> { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "删除" }));
    // Index 0 is "1" at the top left, index 2 is "3" at the right end of the first row (320 - 6 =
    // 314), and index 10 is delete in the bottom row.
    EXPECT_DOUBLE_EQ(pad[0].frame.minX(), 6);
    EXPECT_DOUBLE_EQ(pad[2].frame.maxX(), 314);
    EXPECT_DOUBLE_EQ(pad[10].frame.maxY(), Keyboard::defaultHeight - 6);
}

TEST(KeyboardTyping, APadKeepsWhatItsKeysTypeAndOnlyPlainKeyboardsCompose)
{
    using enum KeyboardType;
    struct Case {
        KeyboardType type;
        std::string text;
        std::string typable;
    };
    // A pad drops each character it has no key for and keeps the rest in order: "139 0000-0001"
    // loses its space and dash and becomes "13900000001". The phone pad also keeps +, * and #,
    // which the number pad drops. The last two types give the text back unchanged.
    const Case cases[] = {
        { NumberPad, "139 0000-0001", "13900000001" },
        { NumberPad, "abc+*#", "" },
        { NumberPad, "\xEF\xBC\x91\xE4\xB8\x80 7", "7" }, // full-width one and a CJK character: no pad key
        { PhonePad, "+86 (139) *#x", "+86139*#" },
        { Default, "demo \xE4\xB8\x80+1", "demo \xE4\xB8\x80+1" },
        { NumbersAndPunctuation, "a-1", "a-1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keyboard::typableText(c.type, c.text), c.typable) << c.text;

    // These traits keep their defaults, and each of the others below changes a single field, so a
    // refusal to compose comes from that field alone.
    TextInputTraits plain;
    EXPECT_TRUE(Keyboard::composes(plain));
    for (KeyboardType type : { NumberPad, PhonePad }) {
        TextInputTraits pad;
        pad.keyboardType = type;
        EXPECT_FALSE(Keyboard::composes(pad));
    }
    TextInputTraits secure;
    secure.secureTextEntry = true;
    EXPECT_FALSE(Keyboard::composes(secure));
}

TEST(KeyboardLayout, APointFindsTheKeyUnderItOrTheNearestAcrossAGap)
{
    using enum KeyboardType;
    using Page = Keyboard::Page;
    using Action = Keyboard::KeyAction;
    struct Case {
        Point point;
        KeyboardType type;
        Page page;
        std::optional<std::string> label; // none: no key there
        Action action;
        std::string text;
    };
    // The points are in the keyboard's own coordinates at a width of 320. The top edge of Q is at
    // 12: y = 4 is 8 points away and still finds it, y = 3 is 9 points away and finds nothing.
    const Case cases[] = {
        { { 16, 30 }, Default, Page::Letters, "Q", Action::Type, "q" },
        { { 32, 30 }, Default, Page::Letters, "Q", Action::Type, "q" }, // the gap between Q and W: the first of the two
        { { 16, 4 }, Default, Page::Letters, "Q", Action::Type, "q" }, // 8 above it
        { { 16, 3 }, Default, Page::Letters, std::nullopt, Action::Type, "" },
        { { 21, 140 }, Default, Page::Letters, "\u21E7", Action::Shift, "" },
        { { 299, 140 }, Default, Page::Letters, "删除", Action::Delete, "" },
        { { 40, 193 }, Default, Page::Letters, "123", Action::ChangePage, "" },
        { { 160, 193 }, Default, Page::Letters, "空格", Action::Type, " " },
        { { 280, 193 }, URL, Page::Letters, "换行", Action::Return, "" },
        { { 16, 30 }, Default, Page::Symbols, "1", Action::Type, "1" },
        { { 16, 85 }, Default, Page::Symbols, "-", Action::Type, "-" },
        { { 21, 140 }, Default, Page::Symbols, std::nullopt, Action::Type, "" }, // no shift there
        { { 40, 193 }, Default, Page::Symbols, "ABC", Action::ChangePage, "" },
        { { 60, 30 }, NumberPad, Page::Letters, "1", Action::Type, "1" },
        { { 160, 190 }, PhonePad, Page::Letters, "0", Action::Type, "0" },
        { { 270, 190 }, NumberPad, Page::Letters, "删除", Action::Delete, "" },
        { { 50, 190 }, NumberPad, Page::Letters, std::nullopt, Action::Type, "" }, // the blank corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        auto key = Keyboard::keyAt(c.point, 320, c.type, c.page);
        // The assertion ends the test on a mismatch, so below it a missing key is an expected one,
        // and both the key and the label can be dereferenced.
        ASSERT_EQ(key.has_value(), c.label.has_value());
        if (!key)
            continue;
        EXPECT_EQ(key->label, *c.label);
        EXPECT_EQ(key->action, c.action);
        EXPECT_EQ(key->text, c.text);
    }
    // The page key carries the page it leads to, not the one it is on.
    EXPECT_EQ(Keyboard::keyAt({ 40, 193 }, 320, Default, Page::Letters)->page, Page::Symbols);
    EXPECT_EQ(Keyboard::keyAt({ 40, 193 }, 320, Default, Page::Symbols)->page, Page::Letters);
}

namespace {

struct KeyboardTapFixture : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    testsupport::TouchDriver touch { window };
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    std::vector<std::string> events;

    KeyboardTapFixture()
    {
        window->makeKeyAndVisible();
        window->addSubview(field);
        field->addTarget(&events, ControlEvent::EditingChanged, [this] { events.push_back("changed"); });
        field->addTarget(&events, ControlEvent::EditingDidEndOnExit, [this] { events.push_back("exit"); });
    }

    // The middle of the key of the keyboard up now, in the window.
    Point keyPoint(const std::string& label)
    {
        // Key frames start at the keyboard's corner, so the keyboard's place in the window is
        // added. Type and page are read anew on each call, since an earlier tap may have changed
        // them.
        const Rect keyboard = Keyboard::frameIn(*window);
        for (const auto& key : Keyboard::keys(keyboard.width(), Keyboard::currentType(), Keyboard::page())) {
            if (key.label == label)
                return { keyboard.minX() + key.frame.center().x, keyboard.minY() + key.frame.center().y };
        }
        // This marks the test as failed without stopping it; the caller goes on with the default
        // point.
        ADD_FAILURE() << "no key " << label;
        return {};
    }
    // Each label is looked up only after the tap before it, so one list can cross pages: after
    // "123", "4" is found among the symbols.
    void tapKeys(const std::vector<std::string>& labels)
    {
        for (const auto& label : labels)
            touch.tap(keyPoint(label));
    }
};

}

TEST_F(KeyboardTapFixture, TappedKeysTypeDeleteAndReturnIntoTheFocusedField)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    tapKeys({ "H", "I" });
    EXPECT_EQ(field->text(), "hi");

    // Shift makes the next letter upper case, and only that one; the window draws it lit.
    window->clearNeedsDisplay();
    // The display flag was cleared just before, so it can only be set again by what this tap does.
    tapKeys({ "\u21E7" });
    EXPECT_TRUE(Keyboard::isShifted());
    EXPECT_TRUE(window->needsDisplay());
    // "A" uses up the shift, so "b" comes in lower case; the space and "c" follow, and delete
    // takes "c" away again: "hi" grows to "hiAb ".
    tapKeys({ "A", "B", "空格", "C", "删除" });
    EXPECT_FALSE(Keyboard::isShifted());
    EXPECT_EQ(field->text(), "hiAb ");

    // A finger that slides off its key onto another types nothing.
    events.clear();
    touch.pan(keyPoint("Q"), keyPoint("P"));
    EXPECT_EQ(field->text(), "hiAb ");

    tapKeys({ "换行" });
    // The list was emptied before the slide, so a lone "exit" also shows that neither the slide
    // nor the return key reported a change of text.
    EXPECT_EQ(events, std::vector<std::string> { "exit" });
}

TEST_F(KeyboardTapFixture, OneTwoThreeTurnsToDigitsUntilABCOrTheKeyboardHides)
{
    field->becomeFirstResponder();
    tapKeys({ "123", "4", "2", "?", "ABC", "K" });
    EXPECT_EQ(field->text(), "42?k");

    tapKeys({ "123" });
    EXPECT_EQ(Keyboard::page(), Keyboard::Page::Symbols);
    // Hiding the keyboard has to bring the letters back, or the "A" tapped below would not be
    // found on the symbols page.
    field->resignFirstResponder();
    EXPECT_EQ(Keyboard::page(), Keyboard::Page::Letters);
    field->becomeFirstResponder();
    tapKeys({ "A" });
    EXPECT_EQ(field->text(), "42?ka");
}

TEST_F(KeyboardTapFixture, ANumberPadFieldGetsThePadAndATextViewANewLineForReturn)
{
    auto digits = std::make_shared<TextField>(Rect(10, 50, 200, 30));
    digits->traits().keyboardType = KeyboardType::NumberPad;
    window->addSubview(digits);
    digits->becomeFirstResponder();
    EXPECT_EQ(Keyboard::currentType(), KeyboardType::NumberPad);
    // Delete takes away the first "0", so "1", "7" and "0" are left.
    tapKeys({ "1", "0", "删除", "7", "0" });
    EXPECT_EQ(digits->text(), "170");
    // The corner has no label to look up, so the point is given by hand, 20 points above the
    // keyboard's bottom edge.
    touch.tap({ 30, Keyboard::frameIn(*window).maxY() - 20 }); // the blank corner beside 0
    EXPECT_EQ(digits->text(), "170");

    auto notes = std::make_shared<TextView>(Rect(10, 90, 200, 100));
    window->addSubview(notes);
    // The focus goes straight from the pad field to the text view, without resigning in between,
    // and the keyboard type has to follow it.
    notes->becomeFirstResponder();
    EXPECT_EQ(Keyboard::currentType(), KeyboardType::Default);
    tapKeys({ "A", "换行", "B" });
    EXPECT_EQ(notes->text(), "a\nb");
}
