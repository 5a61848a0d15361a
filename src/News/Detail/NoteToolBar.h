#pragma once

#include "News/Detail/ToolBar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
}

// What the article bar's buttons ask of the screen that owns it. Only commentWithOpen must be
// answered; the bar sends the others without asking, so each does nothing unless the screen
// gives it a body (a screen hides the buttons it does not serve).
class NoteToolBarDelegate {
public:
    virtual ~NoteToolBarDelegate() = default;
    // The comment entry (open YES: write a comment) or the count (NO: show the comments).
    virtual void commentWithOpen(bool open) = 0;
    virtual void signUp() { }
    virtual void goback() { }
    virtual void collect() { }
    virtual void forward() { }
    virtual void more() { }
    virtual void share() { }
    virtual void goodAction() { }
    virtual void openRightSide() { }
};

// The bar of the article and the comment page: back, the rounded comment entry with the
// comment count, favourite, share, like and the right-drawer button. Each button forwards to
// the delegate; the screen sets the favourite, like and count looks.
class NoteToolBar : public ToolBar {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 49;
    // The count shown in full up to this value, and as "99999+" above it.
    static constexpr int64_t kLargestCount = 99999;

    // The bar as its layout is built: hidden below the screen, no delegate.
    static std::shared_ptr<NoteToolBar> load();
    explicit NoteToolBar(ui::Rect frame);

    // "%ld" below 100000, "99999+" from there on.
    static std::string countText(int64_t count);

    // The frames of the `shown` buttons right of the comment entry (of favourite, share, like and
    // the right-drawer button, those shown, in that order): side by side against the right edge of
    // a bar `barWidth` wide, each 36 pt wide, or as much narrower (in whole points) as keeps them
    // clear of a comment entry ending at `commentEnd`, with the usual 2 pt between.
    static std::vector<ui::Rect> trailingButtonFrames(double barWidth, double commentEnd, int shown);
    // Places the shown buttons of that row by trailingButtonFrames: a hidden one leaves no gap.
    // The screen calls it after it moves the comment entry or hides one of them.
    void placeTrailingButtons();

    std::weak_ptr<NoteToolBarDelegate> delegate;
    int collectColorIndex = 0; // picks the right button's pressed image

    std::shared_ptr<ui::Button> collectButton;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> goodButton;
    std::shared_ptr<ui::Button> commentButton; // the rounded comment entry
    std::shared_ptr<ui::Button> commentBtn; // the count beside it
    std::shared_ptr<ui::Button> signUpBtn;
    std::shared_ptr<ui::Button> gobackButton;
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<ui::View> commentview;
    std::shared_ptr<ui::ImageView> commentNumImageview;
    std::shared_ptr<ui::Label> commentNumLabel;
    std::shared_ptr<ui::Label> commentNameLabel;
    std::shared_ptr<ui::View> lineView;

    // Button actions.
    void goback();
    void leftBackBigMethod();
    virtual void commentMethods();
    void openCommentcontent();
    void collectButtonMethods();
    void shareMethods();
    void goodButtonclicked();
    void openRightSide();
    void commentTouchDown() { }
    void commentTouchCancel() { }
    void cancelColor();

    // The favourite button's image: "detail_collect_yes" or "detail_collect_no".
    void setCollectedState(bool collected);
    // The like button's image: "detail_good_al" when liked, else "detail_good".
    void setGoodState(bool liked);
    void setCommentsState(int64_t count);

    // The comment entry's looks and the right button's pressed image for collectColorIndex.
    void drawRect(ui::Rect rect) override;

protected:
    void build();

private:
    std::shared_ptr<NoteToolBarDelegate> target() const { return delegate.lock(); }
};

// The bar whose comment button asks the delegate to sign up.
class CommentToolBar : public NoteToolBar {
public:
    static std::shared_ptr<CommentToolBar> load();
    using NoteToolBar::NoteToolBar;

    // Digits beyond the first of a count: 0 below 10, 1 below 100, 2 below 1000, 3 from 1000 on.
    static int64_t commentLength(int64_t count);

    void commmentMethods();
    void commentMethods() override { commmentMethods(); }
};
