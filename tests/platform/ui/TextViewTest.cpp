#include "platform/ui/TextView.h"

#include "platform/gfx/AttributedString.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

// Records the links it is asked about and where the selection went.
struct TextLog : TextViewDelegate {
    std::vector<std::string> calls;
    void textViewDidChangeSelection(TextView& view) override
    {
        calls.push_back("selection " + std::to_string(view.selectedRange().location) + "+" + std::to_string(view.selectedRange().length));
    }
    bool textView_shouldInteractWithURL_inRange(TextView&, const std::string& url, TextRange range) override
    {
        calls.push_back(url + " " + std::to_string(range.location) + "+" + std::to_string(range.length));
        return false;
    }
};

struct TextViewFixture : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<TextLog> log = std::make_shared<TextLog>();
    testsupport::TouchDriver touch { window };

    TextViewFixture() { window->makeKeyAndVisible(); }

    // The middle of the character at `index` of the text view, in the window.
    static Point middleOf(const TextView& view, size_t index) { return view.convertPointTo(view.rectForCharacterAtIndex(index).center(), nullptr); }
};

}

TEST_F(TextViewFixture, ATapOnALinkAsksTheDelegateAndADragStillScrollsTheTextBeneath)
{
    // An article's text on a page that counts the touches it takes, in a scroll view scrolled
    // 100 down: "读 " then a link over two runs (the first two characters bold), then " 完".
    struct Page : View {
        using View::View;
        int touches { 0 };
        bool touchesBegan(const std::vector<const Touch*>&) override
        {
            ++touches;
            return true;
        }
    };
    auto scroll = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    scroll->setContentSize({ 320, 2000 });
    window->addSubview(scroll);
    scroll->setContentOffset({ 0, 100 });
    auto page = std::make_shared<Page>(Rect { 0, 0, 320, 2000 });
    scroll->addSubview(page);
    auto text = std::make_shared<TextView>(Rect { 0, 300, 320, 100 });
    text->setEditable(false);
    text->setDelegate(log);
    AttributedString article("读 新闻链接 完", { .font = Font::systemFont(20) });
    article.setLink({ 2, 4 }, "http://news.example/1");
    article.setFont({ 2, 2 }, Font::boldSystemFont(20));
    text->setAttributedText(std::make_shared<const AttributedString>(article));
    page->addSubview(text);

    // Text at (5, 8) in the view, 20-pt characters: the link's first is 30 to 50 across.
    EXPECT_EQ(text->rectForCharacterAtIndex(2), (Rect { 35, 8, 20, 24 }));
    EXPECT_EQ(middleOf(*text, 2), (Point { 45, 220 }));
    touch.tap(middleOf(*text, 2));
    touch.tap(middleOf(*text, 5)); // its last character, in the other run
    EXPECT_EQ(log->calls, (std::vector<std::string> { "http://news.example/1 2+4", "http://news.example/1 2+4" }));
    EXPECT_EQ(page->touches, 0);

    // Beside the link (the character before it, the space after it, past the line's end) the
    // touches go on to the page.
    log->calls.clear();
    for (Point beside : { middleOf(*text, 0), middleOf(*text, 6), Point { 300, 220 } })
        touch.tap(beside);
    EXPECT_EQ(log->calls, std::vector<std::string> {});
    EXPECT_EQ(page->touches, 3);

    // A drag that starts on the link scrolls the article and opens nothing.
    touch.pan(middleOf(*text, 3), { 65, 120 });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 200 }));
    EXPECT_EQ(log->calls, std::vector<std::string> {});
    EXPECT_FALSE(text->isEditing());
}

TEST_F(TextViewFixture, TypingAndTapsMoveTheCaretWhichIsDrawnWhileEditing)
{
    auto text = std::make_shared<TextView>(Rect { 0, 0, 300, 100 });
    text->setDelegate(log);
    text->setText("ab中"); // 12-pt text from (5, 8): a and b 6 wide, 中 12
    window->addSubview(text);
    EXPECT_EQ(text->selectedRange(), (TextRange { 3, 0 }));
    EXPECT_EQ(text->caretRect(), (Rect { 5 + 24 - 1, 8, 2, 1.2 * 12 }));

    touch.tap({ 150, 50 }); // begins editing; the caret stays at the end
    ASSERT_TRUE(text->isEditing());
    text->insertText("c");
    EXPECT_EQ(text->caretRect(), (Rect { 5 + 30 - 1, 8, 2, 1.2 * 12 }));
    text->setSelectedRange({ 1, 0 });
    text->insertText("XY"); // after the "a"
    text->setSelectedRange({ 2, 2 }); // "Yb"
    text->insertText("-");
    EXPECT_EQ(text->text(), "aX-中c");
    EXPECT_EQ(text->selectedRange(), (TextRange { 3, 0 }));
    text->setSelectedRange({ 0, 3 });
    text->deleteBackward();
    EXPECT_EQ(text->text(), "中c");
    EXPECT_FALSE(text->deleteBackward()); // nothing before the caret

    // A tap while editing puts the caret before the character under the finger.
    touch.tap(middleOf(*text, 1));
    EXPECT_EQ(text->selectedRange(), (TextRange { 1, 0 }));
    EXPECT_EQ(text->caretRect(), (Rect { 5 + 12 - 1, 8, 2, 1.2 * 12 }));
    EXPECT_EQ(log->calls, (std::vector<std::string> { "selection 4+0", "selection 1+0", "selection 3+0", "selection 2+2",
                              "selection 3+0", "selection 0+3", "selection 0+0", "selection 1+0" }));

    // The caret is a blue bar while editing, and gone after.
    text->setBackgroundColor(Color::whiteColor());
    const Point bar = text->caretRect().center();
    Rgba pixel = Renderer::snapshot(*text)->pixelAt(int(bar.x), int(bar.y));
    EXPECT_EQ(pixel, (Rgba { 0, 122, 255, 255 }));
    text->resignFirstResponder();
    pixel = Renderer::snapshot(*text)->pixelAt(int(bar.x), int(bar.y));
    EXPECT_NE(pixel, (Rgba { 0, 122, 255, 255 }));

    // Deleting before the caret takes a whole character beyond the BMP.
    text->setText("a\xF0\x9F\x93\xB0" "b"); // a, 📰 (two units), b
    text->becomeFirstResponder();
    text->setSelectedRange({ 3, 0 });
    text->deleteBackward();
    EXPECT_EQ(text->text(), "ab");
    EXPECT_EQ(text->selectedRange(), (TextRange { 1, 0 }));
}
