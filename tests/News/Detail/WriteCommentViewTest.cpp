/*
 * Tests the comment panel: what it accepts for sending, which notice it shows when it refuses, and
 * how its placeholder changes. Text is set in the panel's field, a button is tapped, and either
 * the listener hears the result or a notice appears on the key window.
 */
#include "News/Detail/WriteCommentView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener : WriteCommentViewDelegate {
    std::vector<std::string> heard;
    void writeComment_comment(WriteCommentView&, const std::string& text) override { heard.push_back("send " + text); }
    void close(WriteCommentView&) override { heard.push_back("close"); }
};

// The window is made key and holds the panel, and the refusal notices are looked up on that same
// window.
struct WriteCommentViewTest : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<WriteCommentView> panel = WriteCommentView::fromLayout();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();

    WriteCommentViewTest()
    {
        window->makeKeyAndVisible();
        window->addSubview(panel);
        panel->delegate = listener;
    }
};

TEST_F(WriteCommentViewTest, SendsTwoCharactersOrMoreUntrimmedAndRefusesFewerWithANotice)
{
    struct Case {
        const char* text;
        const char* notice; // null: sent
    };
    const Case cases[] = {
        { "好图", nullptr },
        { "  好图\n", nullptr },
        { " 好 \n", "请至少输入两个字符" },
        { " \n\u3000", "评论内容不能为空" },
        { "", "评论内容不能为空" },
    };
    for (const auto& c : cases) {
        listener->heard.clear();
        panel->commentTextView()->setText(c.text);
        panel->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
        if (!c.notice) {
            EXPECT_EQ(listener->heard, std::vector<std::string> { std::string("send ") + c.text });
            continue;
        }
        EXPECT_TRUE(listener->heard.empty()) << c.text;
        auto notice = ui::Notice::noticeOn(*window);
        ASSERT_TRUE(notice) << c.text;
        EXPECT_EQ(notice->text(), c.notice);
        // Lets the notice expire, so the next row cannot pass on a leftover one.
        process.advance(2.0);
        EXPECT_FALSE(ui::Notice::noticeOn(*window));
    }
}

TEST_F(WriteCommentViewTest, ThePlaceholderNamesTheReplyAndClearingShowsItAgain)
{
    panel->reShowPlaceHolderAction();
    EXPECT_EQ(panel->tipsLabel()->text(), "请输入评论内容");
    panel->tipsString = "小明";
    panel->reShowPlaceHolderAction();
    EXPECT_EQ(panel->tipsLabel()->text(), "回复：小明");
    panel->commentTextView()->setText("写了一半");
    // The reply name is emptied first, because clearing the content rebuilds the placeholder from
    // it.
    panel->tipsString.clear();
    panel->clearContentAction();
    EXPECT_EQ(panel->commentTextView()->text(), "");
    EXPECT_EQ(panel->tipsLabel()->text(), "请输入评论内容");

    panel->closeButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->heard, std::vector<std::string> { "close" });
}

}
