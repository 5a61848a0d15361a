/*
 * Lays out the article's bottom bar and turns button presses into calls on the delegate. load()
 * creates the bar and then runs build(), which makes the subviews, places the right-hand buttons
 * and connects each action. A press reaches a method of the bar, which locks the weak delegate at
 * that moment and does nothing if it is gone. The bar keeps no favourite, like or count value of
 * its own: the set...State methods only change an image or a text, so the screen has to call them
 * whenever those values change.
 */
#include "News/Detail/NoteToolBar.h"

#include "Views/HorizonLine.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kButtonWidth = 36;
constexpr double kButtonGap = 2;

std::shared_ptr<ui::Button> iconButton(ui::Rect frame, const char* image)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setImage(ui::Image::named(image));
    return button;
}

}

std::shared_ptr<NoteToolBar> NoteToolBar::load()
{
    // build() must wait until make_shared has returned: it takes weak_from_this(), which is still
    // empty inside the constructor, and the button actions would then find no bar. The frame
    // starts at the screen's bottom edge, which matches the initial hidden state 0.
    auto bar = std::make_shared<NoteToolBar>(ui::Rect { 0, screenBottom(), kWidth, kHeight });
    bar->build();
    return bar;
}

std::shared_ptr<CommentToolBar> CommentToolBar::load()
{
    // The same build() serves this class, since its actions call commentMethods() virtually and so
    // reach the override here.
    auto bar = std::make_shared<CommentToolBar>(ui::Rect { 0, screenBottom(), kWidth, kHeight });
    bar->build();
    return bar;
}

NoteToolBar::NoteToolBar(ui::Rect frame)
    : ToolBar(frame)
{
}

// The arrangement: back, the comment entry with its count, then favourite, share, like and the
// right-drawer button, each 36 pt wide, against the right edge.
void NoteToolBar::build()
{
    setBackgroundColor(ui::Color::fromRGB255(248, 248, 248));
    gobackButton = iconButton({ 0, 2, 40, 45 }, "detail_back");
    commentview = std::make_shared<ui::View>(ui::Rect { 42, 9, 132, 30 });
    commentview->setBackgroundColor(ui::Color::whiteColor());
    commentButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, 92, 30 });
    commentButton->setTitle("写跟帖");
    commentButton->setFont(ui::Font::systemFont(14));
    commentBtn = std::make_shared<ui::Button>(ui::Rect { 94, 0, 38, 30 });
    commentNumImageview = std::make_shared<ui::ImageView>(ui::Rect { 0, 10, 10, 10 });
    commentNumImageview->setImage(ui::Image::named("icon_comment"));
    commentNumLabel = std::make_shared<ui::Label>(ui::Rect { 11, 0, 27, 30 });
    commentNumLabel->setFont(ui::Font::systemFont(10));
    commentNumLabel->setTextColor(ui::Color::fromRGB255(158, 158, 158));
    commentNumLabel->setBackgroundColor(ui::Color::clearColor());
    commentNumLabel->setText("0");
    commentBtn->addSubview(commentNumImageview);
    commentBtn->addSubview(commentNumLabel);
    commentNameLabel = std::make_shared<ui::Label>(ui::Rect {});
    commentNameLabel->setHidden(true);
    commentview->addSubview(commentButton);
    commentview->addSubview(commentBtn);
    commentview->addSubview(commentNameLabel);
    collectButton = iconButton({}, "detail_collect_no");
    shareButton = iconButton({}, "detail_share");
    goodButton = iconButton({}, "detail_good");
    rightButton = iconButton({}, "detail_more");
    // Needs commentview and all four buttons to exist. At the built width of 320 the entry ends at
    // 42 + 132 = 174, so four buttons get (320 - 174 - 2) / 4 = 36 each and start at 176, 212, 248
    // and 284.
    placeTrailingButtons();
    // Takes the same rectangle as commentview and is added after it, so once unhidden it lies over
    // the comment entry.
    signUpBtn = std::make_shared<ui::Button>(ui::Rect { 42, 9, 132, 30 });
    signUpBtn->setHidden(true);
    // The rule along the top edge.
    lineView = std::make_shared<HorizonLine>(ui::Rect { 0, 0, kWidth, 1 });
    std::static_pointer_cast<HorizonLine>(lineView)->setLineColor(ui::Color::fromRGB255(211, 211, 211));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> { gobackButton, commentview, collectButton,
             shareButton, goodButton, rightButton, signUpBtn, lineView })
        addSubview(view);

    // The action holds the bar weakly because the bar owns the buttons: a shared pointer in the
    // action would make a cycle that keeps both alive. The static cast back is sound since the
    // pointer came from this same object.
    auto on = [this](const std::shared_ptr<ui::Button>& button, ui::ControlEvent event, void (NoteToolBar::*action)()) {
        std::weak_ptr<ui::View> weak = weak_from_this();
        button->addTarget(this, event, [weak, action] {
            if (auto self = std::static_pointer_cast<NoteToolBar>(weak.lock()))
                ((*self).*action)();
        });
    };
    on(gobackButton, ui::ControlEvent::TouchUpInside, &NoteToolBar::goback);
    on(commentButton, ui::ControlEvent::TouchUpInside, &NoteToolBar::commentMethods);
    on(commentButton, ui::ControlEvent::TouchDown, &NoteToolBar::commentTouchDown);
    on(commentButton, ui::ControlEvent::TouchCancel, &NoteToolBar::commentTouchCancel);
    on(commentBtn, ui::ControlEvent::TouchUpInside, &NoteToolBar::openCommentcontent);
    on(collectButton, ui::ControlEvent::TouchUpInside, &NoteToolBar::collectButtonMethods);
    on(shareButton, ui::ControlEvent::TouchUpInside, &NoteToolBar::shareMethods);
    on(goodButton, ui::ControlEvent::TouchUpInside, &NoteToolBar::goodButtonclicked);
    on(rightButton, ui::ControlEvent::TouchUpInside, &NoteToolBar::openRightSide);
    // Shares its action with the comment entry: it asks for commentWithOpen(true) in this class
    // and for signUp() in CommentToolBar.
    on(signUpBtn, ui::ControlEvent::TouchUpInside, &NoteToolBar::commentMethods);
    // Called directly so that the entry's colours and rounding are set before the bar is first
    // shown.
    drawRect(bounds());
}

// Works from plain numbers only, without reading any view. With a bar of 320, an entry ending at
// 200 and four buttons, room is floor(118 / 4) = 29, so the buttons are 29 wide and start at 204,
// 233, 262 and 291.
std::vector<ui::Rect> NoteToolBar::trailingButtonFrames(double barWidth, double commentEnd, int shown)
{
    std::vector<ui::Rect> frames;
    // Also keeps the division below from dividing by zero.
    if (shown <= 0)
        return frames;
    const double room = std::floor((barWidth - commentEnd - kButtonGap) / shown);
    // An entry that reaches past the bar's edge makes room negative; the lower bound turns that
    // into zero-width buttons.
    const double width = std::max(0.0, std::min(kButtonWidth, room));
    // Positions count back from the right edge, so the last button always ends at barWidth and
    // whatever rounding down leaves over falls next to the comment entry.
    for (int i = 0; i < shown; ++i)
        frames.push_back({ barWidth - (shown - i) * width, 2, width, 45 });
    return frames;
}

// Hidden buttons are left out of the count and keep their old frames, so this has to run again
// after one is shown as well as after one is hidden.
void NoteToolBar::placeTrailingButtons()
{
    std::vector<std::shared_ptr<ui::Button>> shown;
    for (const auto& button : { collectButton, shareButton, goodButton, rightButton }) {
        if (!button->isHidden())
            shown.push_back(button);
    }
    // The result has one frame for each entry of shown, in the same order, which is what lets the
    // loop index both lists together.
    const auto frames = trailingButtonFrames(bounds().width(), commentview->frame().maxX(), int(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->setFrame(frames[i]);
}

std::string NoteToolBar::countText(int64_t count)
{
    // 99999 gives "99999" and 100000 gives "99999+". There is no lower limit, so a negative count
    // is printed as it is.
    return count > kLargestCount ? std::to_string(kLargestCount) + "+" : std::to_string(count);
}

void NoteToolBar::goback()
{
    if (auto to = target())
        to->goback();
}

void NoteToolBar::leftBackBigMethod() { goback(); }

// Virtual, so the presses connected in build() follow the override of a derived bar.
void NoteToolBar::commentMethods()
{
    if (auto to = target())
        to->commentWithOpen(true);
}

void NoteToolBar::openCommentcontent()
{
    if (auto to = target())
        to->commentWithOpen(false);
}

void NoteToolBar::collectButtonMethods()
{
    if (auto to = target())
        to->collect();
}

void NoteToolBar::shareMethods()
{
    if (auto to = target())
        to->share();
}

void NoteToolBar::goodButtonclicked()
{
    if (auto to = target())
        to->goodAction();
}

void NoteToolBar::openRightSide()
{
    if (auto to = target())
        to->openRightSide();
}

// Puts back the white that build() gives the area behind the comment entry.
void NoteToolBar::cancelColor()
{
    commentview->setBackgroundColor(ui::Color::whiteColor());
}

void NoteToolBar::setCollectedState(bool collected)
{
    collectButton->setImage(ui::Image::named(collected ? "detail_collect_yes" : "detail_collect_no"));
}

void NoteToolBar::setGoodState(bool liked)
{
    goodButton->setImage(ui::Image::named(liked ? "detail_good_al" : "detail_good"));
}

void NoteToolBar::setCommentsState(int64_t count)
{
    commentNumLabel->setText(countText(count));
}

// The rectangle is ignored and each call sets the same properties afresh, so repeating it is
// harmless. A changed collectColorIndex shows only after this runs again.
void NoteToolBar::drawRect(ui::Rect)
{
    commentButton->setBackgroundColor(ui::Color::fromRGB255(231, 231, 231));
    // Half of the entry's 30 pt height, which gives it fully round ends.
    commentButton->layer().setCornerRadius(15);
    commentButton->setTitleColor(ui::Color::fromRGB255(158, 158, 158));
    rightButton->setImage(ui::Image::named("设置" + std::to_string(collectColorIndex)), ui::ControlStateHighlighted);
}

// Stops at 3 however large the count: 7 gives 0, 42 gives 1, 999 gives 2 and 12345 gives 3.
// Negative counts give 0.
int64_t CommentToolBar::commentLength(int64_t count)
{
    if (count < 10)
        return 0;
    if (count < 100)
        return 1;
    if (count < 1000)
        return 2;
    return 3;
}

void CommentToolBar::commmentMethods()
{
    // Locks the delegate itself because target() is private to NoteToolBar.
    if (auto to = delegate.lock())
        to->signUp();
}
