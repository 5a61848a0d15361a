/*
 * Checks the article's bottom bar on its own: how it slides in and out, how it words counts, which
 * delegate call each button makes and how its right-hand buttons are laid out. The bar is loaded
 * without an article screen; taps are sent to its buttons and a recording delegate notes what
 * arrives. Movement is checked twice, through the frame, which takes its final value at once, and
 * through the animation recorder and the advanced clock, which show duration and completion.
 * CommentToolBar appears where its behaviour differs or where it holds a shared rule.
 */
#include "News/Detail/NoteToolBar.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// Records what the bar asks; only the required operation is answered by default.
struct RequiredOnly : NoteToolBarDelegate {
    std::vector<std::string> heard;
    // The flag is kept in the recorded text because two buttons share this one operation and
    // differ only in it.
    void commentWithOpen(bool open) override { heard.push_back(open ? "comment open" : "comment page"); }
};

// Overrides the remaining operations, which RequiredOnly leaves to the delegate's own defaults, so
// the two together cover an owner that serves them and one that does not.
struct Everything : RequiredOnly {
    void signUp() override { heard.push_back("signUp"); }
    void goback() override { heard.push_back("goback"); }
    void collect() override { heard.push_back("collect"); }
    void share() override { heard.push_back("share"); }
    void goodAction() override { heard.push_back("goodAction"); }
    void openRightSide() override { heard.push_back("openRightSide"); }
};

struct NoteToolBarTest : ::testing::Test {
    // Has to come before the recorder, which installs itself on the current process.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<ui::View> screen = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<NoteToolBar> bar = NoteToolBar::load();
    const double bottom = ToolBar::screenBottom();

    void tap(const std::shared_ptr<ui::Button>& button) { button->sendActions(ui::ControlEvent::TouchUpInside); }
};

}

TEST_F(NoteToolBarTest, ShowingAndHidingMoveTheBarBetweenBelowTheScreenAndItsBottom)
{
    // Keeps each call's argument, so both the number of completions and their values can be
    // checked.
    std::vector<bool> completions;
    auto record = [&](bool finished) { completions.push_back(finished); };
    EXPECT_EQ(bar->state, 0);

    // Animated: added to the view just below the screen, slides up in 0.2 s, then completes.
    bar->showFromView_Animated_completion(screen, true, record);
    EXPECT_EQ(bar->superview().get(), screen.get());
    // The frame holds the end position before any time has passed; only the completion waits for
    // the clock.
    EXPECT_EQ(bar->frame().minY(), bottom - NoteToolBar::kHeight);
    EXPECT_DOUBLE_EQ(animations->lastChange(bar.get(), "frame")->duration, ToolBar::kShowSeconds);
    EXPECT_TRUE(completions.empty());
    process.advance(ToolBar::kShowSeconds);
    EXPECT_EQ(completions, std::vector<bool> { true });

    // Shown already: nothing moves and the completion is not called.
    animations->clear();
    bar->showFromView_Animated_completion(screen, true, record);
    // One second is longer than the slide, so a completion wrongly scheduled would have fired by
    // now.
    process.advance(1);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(animations->entries().empty());

    bar->hideAnimated(true);
    EXPECT_EQ(bar->state, 0);
    // With its top edge at the screen's bottom the bar is out of sight, yet it stays in its
    // superview, ready to be shown again.
    EXPECT_EQ(bar->frame().minY(), bottom);
    EXPECT_DOUBLE_EQ(animations->lastChange(bar.get(), "frame")->duration, ToolBar::kHideSeconds);
    EXPECT_EQ(bar->superview().get(), screen.get());

    // Hidden already: hiding does nothing.
    animations->clear();
    bar->hideAnimated(true);
    EXPECT_TRUE(animations->entries().empty());

    // Not animated: at once, and never a completion.
    bar->showFromView_Animated_completion(screen, false, record);
    // Without animation the state and the frame change before the call returns.
    EXPECT_EQ(bar->state, 1);
    EXPECT_EQ(bar->frame().minY(), bottom - NoteToolBar::kHeight);
    process.advance(1);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(animations->entries().empty());
    bar->hideAnimated(false);
    EXPECT_EQ(bar->frame().minY(), bottom);
    EXPECT_EQ(bar->frame().width(), NoteToolBar::kWidth);
}

TEST_F(NoteToolBarTest, TheCountShowsInFullUpTo99999)
{
    // The pairs sit on both sides of the limit: 99999 is still written out, 100000 is the first to
    // be shortened.
    const std::pair<int64_t, const char*> cases[] = { { 0, "0" }, { 9999, "9999" }, { 99999, "99999" },
        { 100000, "99999+" }, { 2500000, "99999+" } };
    for (const auto& [count, text] : cases) {
        bar->setCommentsState(count);
        EXPECT_EQ(bar->commentNumLabel->text(), text) << count;
    }
}

TEST_F(NoteToolBarTest, CommentLengthCountsTheDigitsBeyondTheFirstUpToThree)
{
    // The result is the number of digits minus one, capped at 3: 100 has three digits and gives 2,
    // while 123456 has six and gives 3 instead of 5.
    const std::pair<int64_t, int64_t> cases[] = { { 0, 0 }, { 9, 0 }, { 10, 1 }, { 99, 1 }, { 100, 2 }, { 999, 2 },
        { 1000, 3 }, { 123456, 3 } };
    for (const auto& [count, length] : cases)
        EXPECT_EQ(CommentToolBar::commentLength(count), length) << count;
}

TEST_F(NoteToolBarTest, EachButtonReachesItsDelegateOperation)
{
    auto delegate = std::make_shared<Everything>();
    bar->delegate = delegate;
    // The expected list below follows this tapping order. commentButton asks for the open entry,
    // commentBtn for the comment page.
    tap(bar->gobackButton);
    tap(bar->commentButton);
    tap(bar->commentBtn);
    tap(bar->collectButton);
    tap(bar->shareButton);
    tap(bar->goodButton);
    tap(bar->rightButton);
    EXPECT_EQ(delegate->heard, (std::vector<std::string> { "goback", "comment open", "comment page", "collect", "share",
                                   "goodAction", "openRightSide" }));
    delegate->heard.clear();
    bar->leftBackBigMethod();
    EXPECT_EQ(delegate->heard, std::vector<std::string> { "goback" }) << "the big back area goes back too";

    // The sign-up bar's comment button asks for the sign-up instead.
    auto signUpBar = CommentToolBar::load();
    signUpBar->delegate = delegate;
    delegate->heard.clear();
    tap(signUpBar->commentButton);
    EXPECT_EQ(delegate->heard, std::vector<std::string> { "signUp" });
}

TEST_F(NoteToolBarTest, AnOperationTheOwnerDoesNotServeDoesNothing)
{
    auto delegate = std::make_shared<RequiredOnly>();
    bar->delegate = delegate;
    // The two comment buttons are left out because their operation is the required one, which
    // RequiredOnly records.
    for (const auto& button : { bar->gobackButton, bar->collectButton, bar->shareButton, bar->goodButton, bar->rightButton })
        tap(button);
    EXPECT_TRUE(delegate->heard.empty());
    // A bar whose owner is gone asks nobody.
    bar->delegate.reset();
    // The delegate object is still alive here, and a comment tap would be recorded if it arrived,
    // so an empty list proves the bar did not call it.
    tap(bar->commentButton);
    EXPECT_TRUE(delegate->heard.empty());
}

TEST_F(NoteToolBarTest, TheLooksFollowTheStates)
{
    bar->setCollectedState(true);
    EXPECT_EQ(bar->collectButton->image(), ui::Image::named("detail_collect_yes"));
    bar->setCollectedState(false);
    EXPECT_EQ(bar->collectButton->image(), ui::Image::named("detail_collect_no"));
    bar->setGoodState(true);
    EXPECT_EQ(bar->goodButton->image(), ui::Image::named("detail_good_al"));

    bar->collectColorIndex = 100;
    // Drawing is what applies collectColorIndex: the index is appended to the image name, so 100
    // gives "设置100".
    bar->drawRect(bar->bounds());
    EXPECT_EQ(bar->rightButton->image(ui::ControlStateHighlighted), ui::Image::named("设置100"));
    EXPECT_EQ(bar->commentButton->layer().cornerRadius(), 15);
    EXPECT_EQ(bar->commentButton->titleColor(), ui::Color::fromRGB255(158, 158, 158));

    // Starts from grey so that the white found afterwards must come from cancelColor().
    bar->commentview->setBackgroundColor(ui::Color::fromRGB255(200, 200, 200));
    bar->cancelColor();
    EXPECT_EQ(bar->commentview->backgroundColor(), ui::Color::whiteColor());
}

TEST_F(NoteToolBarTest, TheButtonsRightOfTheCommentEntryCloseUpAgainstTheRightEdge)
{
    // commentEnd is the right edge of the comment entry, shown the number of visible buttons, xs
    // their expected left edges.
    struct Case {
        const char* name;
        double commentEnd;
        int shown;
        std::vector<double> xs;
        double width;
    };
    // Buttons start at least 2 after the entry and are at most 36 wide. For 174 the room is 320 -
    // 176 = 144, which is 36 for each of four; two buttons stay at 36 and move right instead of
    // growing. For 215 it is 103, a third of which is cut to 34, so the first starts at 320 - 3 *
    // 34 = 218.
    const Case cases[] = {
        { "the article: all four after the entry", 174, 4, { 176, 212, 248, 284 }, 36 },
        { "the comment page: like and the right button", 174, 2, { 248, 284 }, 36 },
        { "the printed paper's wider entry: three narrower buttons", 215, 3, { 218, 252, 286 }, 34 },
        { "none shown", 174, 0, {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frames = NoteToolBar::trailingButtonFrames(320, c.commentEnd, c.shown);
        // Must be fatal, because the loop below indexes xs by the number of frames.
        ASSERT_EQ(frames.size(), c.xs.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].minX(), c.xs[i]);
            EXPECT_EQ(frames[i].width(), c.width);
            EXPECT_EQ(frames[i].minY(), 2);
            EXPECT_EQ(frames[i].height(), 45);
        }
        // front() and back() need an element, and the row with no buttons returns none.
        if (!frames.empty()) {
            EXPECT_EQ(frames.back().maxX(), 320);
            EXPECT_GE(frames.front().minX(), c.commentEnd + 2);
        }
    }

    // The built bar, then a button hidden and placed again: no gap where it was.
    EXPECT_EQ(bar->collectButton->frame(), (ui::Rect { 176, 2, 36, 45 }));
    EXPECT_EQ(bar->rightButton->frame(), (ui::Rect { 284, 2, 36, 45 }));
    bar->shareButton->setHidden(true);
    // Lays out the buttons still visible: three of 36 start at 320 - 108 = 212, so the favourite
    // moves from 176 to 212 and the like ends up at 248.
    bar->placeTrailingButtons();
    EXPECT_EQ(bar->collectButton->frame().minX(), 212);
    EXPECT_EQ(bar->goodButton->frame().minX(), 248);
}
