// The article screen's gestures: switching pages, handing drags to the drag-back, the tool bar
// while reading, and the panels of the neighbouring articles. ArticleGestures decides; this
// file applies.
#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/ArticleGestures.h"
#include "News/Detail/PanTitleView.h"
#include "News/Detail/ToolBar.h"
#include "Shell/Base/MLNavigationController.h"
#include "Shell/Base/TablePullFreshParentVC.h"
#include "Views/HorizonLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

// Turns drags, swipes and scrolling on the article screen into page switches, tool bar changes and
// the opening of the previous or next article. Touch positions and frames go to ArticleGestures,
// and for the panels its answer is often a list of steps that applySteps carries out.
// preparePanningDetailTitle has to park the two panels out of sight before showPannedDetailTitle
// can slide one in over the dimming view. While a panel is out the navigation's pan is removed,
// and hidePannedDetailTitle gives it back.
constexpr double kPanelDuration = 0.5;
constexpr double kPageResizeDuration = 0.2;

// This height leaves out the status bar, which is why the panels add statusStrip() to reach the
// bottom edge. With a height of 548 and a strip of 20, the edge is at 568.
double applicationHeight() { return ui::Screen::main().applicationFrame().height(); }
double statusStrip() { return ParentController::kStatusStripHeight; }

std::shared_ptr<NewsDetailViewController> lockScreen(const std::weak_ptr<ui::ViewController>& weak)
{
    // Gives null once the screen is gone, so callbacks test the result. The static cast holds only
    // for weak pointers taken from a NewsDetailViewController, as those in this file are.
    return std::static_pointer_cast<NewsDetailViewController>(weak.lock());
}

void applySteps(NewsDetailViewController& screen, const ArticleGestures::Steps& steps)
{
    using ArticleGestures::Step;
    // Steps run in the order given. The two open steps hide their own panel too, through
    // openNeighbour.
    for (Step step : steps) {
        switch (step) {
        case Step::HidePrevious: screen.hidePannedDetailTitle(true); break;
        case Step::HideNext: screen.hidePannedDetailTitle(false); break;
        case Step::ShowPrevious: screen.showPannedDetailTitle(true); break;
        case Step::ShowNext: screen.showPannedDetailTitle(false); break;
        case Step::OpenPrevious: screen.seeLastDetail(); break;
        case Step::OpenNext: screen.seeNextDetail(); break;
        }
    }
}

// The short-article drag follows the same fingers as the table's own pan, which takes vertical
// drags even when the content fits; the dimming view's swipes still exclude it.
class AlongsideTheTable final : public ui::GestureRecognizerDelegate {
public:
    bool gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer& a, ui::GestureRecognizer& b) override
    {
        // One scroll view among the two is enough, on either side, because the recognizers may be
        // passed in either order.
        return dynamic_cast<ui::ScrollView*>(a.view()) || dynamic_cast<ui::ScrollView*>(b.view());
    }
};

bool ended(const ui::GestureRecognizer& recognizer)
{
    return recognizer.state() == ui::GestureRecognizerState::Ended;
}

}

void NewsDetailViewController::showCommentAction()
{
    // An offset other than 0 counts as being on the comments, so a call halfway through a page
    // move, say at 100, goes back to the article.
    const bool onComments = scrlView->contentOffset().x != 0;
    scrlView->setContentOffset({ onComments ? 0 : scrlView->frame().width(), 0 }, true);
}

// --- The page drag and the drag-back ---

void NewsDetailViewController::scrollPassHandlePan(ui::PanGestureRecognizer& pan)
{
    // With no view given the point is in window coordinates, so the pages sliding under the finger
    // don't distort the distance measured from startTouch.
    const ui::Point touch = pan.locationInView(nullptr);
    if (pan.state() == ui::GestureRecognizerState::Began)
        startTouch = touch;
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(navigationController());
    if (!navigation)
        return;
    // The pages have settled by the time their pan reports its end, so where they stand says
    // nothing of the pan: its end goes to the drag-back when the drag-back has it, and only then
    // (a swipe from the comments that comes to rest on the article's page is no drag-back).
    const bool released = pan.state() == ui::GestureRecognizerState::Ended || pan.state() == ui::GestureRecognizerState::Cancelled;
    if (released) {
        if (navigation->isMoving)
            navigation->getDetailScrollGestureAction_startPoint(pan, startTouch);
        return;
    }
    // Positive when the finger has moved right: from 40 to 100 gives 60. The page offset is passed
    // along with it, since the same drag can also be a move between the pages.
    const double dx = touch.x - startTouch.x;
    if (!ArticleGestures::handsOnToDragBack(dx, scrlView->contentOffset().x, ui::Screen::main().bounds().width()))
        return;
    navigation->getDetailScrollGestureAction_startPoint(pan, startTouch);
}

void NewsDetailViewController::mlnavigationPanEnded(ui::PanGestureRecognizer&)
{
    // Turns the pages' own pan back on when a drag-back ends. If it stayed off, the reader could
    // no longer swipe between the article and the comments.
    if (scrlView && !scrlView->panGestureRecognizer()->isEnabled())
        scrlView->panGestureRecognizer()->setEnabled(true);
}

// --- Scrolling and the tool bar ---

void NewsDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // Movement of the page view brings the bar back whichever way it goes. Only the table's
    // scrolling is judged by direction.
    if (&scrollView == scrlView.get()) {
        scrollDirectionIsUp();
        return;
    }
    if (&scrollView != tableview.get())
        return;
    // Scrolling the article puts the keyboard away.
    view()->endEditing(true);
    // The direction comes from comparing the new offset with lastContentOffset, so that member
    // must be updated after the switch. Updated before it, the two would be equal and no direction
    // would be found.
    switch (TablePullFreshParentVC::handleSenseScroll_lastOffSet(scrollView, static_cast<float>(lastContentOffset))) {
    case 1: scrollDirectionIsUp(); break;
    case 2: scrollDirectionIsDown(); break;
    default: break;
    }
    lastContentOffset = scrollView.contentOffset().y;
}

void NewsDetailViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    // An animated move set off by code, such as showCommentAction's, ends here and not in
    // scrollViewDidEndDecelerating, so both callbacks restore the bar.
    if (&scrollView == scrlView.get())
        scrollDirectionIsUp();
}

void NewsDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    if (&scrollView == scrlView.get())
        scrollDirectionIsUp();
}

// On short screens the bottom bar comes back while reading backwards, and the page makes room
// for it once it has moved; reading on hides it and the page takes the full height.
void NewsDetailViewController::scrollDirectionIsUp()
{
    if (!qoToolbar || ArticleGestures::barForDirection(1, ui::Screen::main().bounds().height()) != ArticleGestures::Bar::Show)
        return;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    qoToolbar->showFromView_Animated_completion(view(), true, [weak](bool) {
        if (auto self = lockScreen(weak))
            self->setTableViewSize(false);
    });
}

void NewsDetailViewController::scrollDirectionIsDown()
{
    if (!qoToolbar || ArticleGestures::barForDirection(2, ui::Screen::main().bounds().height()) != ArticleGestures::Bar::Hide)
        return;
    qoToolbar->hideAnimated(true);
    setTableViewSize(true);
}

void NewsDetailViewController::setTableViewSize(bool full)
{
    // With an application height of 548 and a bar of 44 the page gets 504, or 548 when the bar is
    // hidden. Without a bar it gets the full height too.
    const double height = applicationHeight() - (full || !qoToolbar ? 0 : qoToolbar->frame().height());
    std::weak_ptr<ui::ScrollView> page = scrlView;
    ui::View::animate(kPageResizeDuration, [page, height] {
        if (auto scroll = page.lock()) {
            ui::Rect resized = scroll->frame();
            resized.size.height = height;
            scroll->setFrame(resized);
        }
    });
}

// --- The neighbour panels ---

void NewsDetailViewController::preparePanningDetailTitle()
{
    const auto& article = ndUnit();
    if (!article)
        return;
    const double width = view()->bounds().width();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Builds either panel: up means the previous article with untitle and unid, otherwise the next
    // one with dntitle and dnid.
    auto makePanel = [&](bool up) {
        auto panel = std::make_shared<PanTitleView>(ui::Rect { 0, 0, width, 20 }, up);
        panel->setTitle(up ? article->untitle : article->dntitle);
        panel->line->setLineColor(ui::Color::fromRGB255(128, 128, 128));
        panel->setBackgroundColor(ui::Color::whiteColor());
        ui::Rect frame = panel->frame();
        // Parks the panel just out of sight. One 20 high starts at -20 above the screen, or with
        // its top on the bottom edge below it. The height is read from the panel itself, so the
        // sums hold for other heights.
        frame.origin.y = up ? -frame.height() : applicationHeight() + statusStrip();
        panel->setFrame(frame);
        panel->setShowTitleOnly(true);
        // A clear button over the whole panel takes the taps. It is sized from the panel's bounds,
        // so it is made after the panel has its frame.
        auto cover = std::make_shared<ui::Button>(panel->bounds());
        cover->setBackgroundColor(ui::Color::clearColor());
        cover->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, up] {
            if (auto self = lockScreen(weak))
                up ? self->seeLastDetail() : self->seeNextDetail();
        });
        panel->addSubview(cover);
        // An id of 0 means there is no neighbour on this side. The panel is still made and can be
        // pulled out, but it is put in its end state, and a tap on it only hides it.
        if ((up ? article->unid : article->dnid) == 0)
            panel->reachEnd();
        view()->addSubview(panel);
        return panel;
    };
    // Removes the panels of an earlier call, which would otherwise stay in the view with no member
    // pointing at them.
    if (lastDetailTextView)
        lastDetailTextView->removeFromSuperview();
    if (nextDetailTextView)
        nextDetailTextView->removeFromSuperview();
    lastDetailTextView = makePanel(true);
    nextDetailTextView = makePanel(false);
}

bool NewsDetailViewController::previousPanelShown() const
{
    // Whether a panel is out is read from its frame and not from a flag, so code that moves a
    // panel changes this answer too.
    return lastDetailTextView && ArticleGestures::previousShown(lastDetailTextView->frame().origin.y);
}

bool NewsDetailViewController::nextPanelShown() const
{
    return nextDetailTextView
        && ArticleGestures::nextShown(nextDetailTextView->frame().origin.y, nextDetailTextView->frame().height(), applicationHeight(), statusStrip());
}

void NewsDetailViewController::showPannedDetailTitle(bool previous)
{
    auto panel = previous ? lastDetailTextView : nextDetailTextView;
    if (!panel)
        return;
    // One dimming view serves both panels. It is made on the first show and dropped when a hide
    // has finished, so a second show in between reuses it and its gestures.
    if (!gaussianBlurPannedView) {
        gaussianBlurPannedView = std::make_shared<ui::View>(view()->bounds());
        gaussianBlurPannedView->setBackgroundColor(ui::Color::blackColor());
        gaussianBlurPannedView->setAlpha(0);
        gaussianBlurPannedView->setUserInteractionEnabled(true);
        // Going below the previous panel also puts it below the next one, because
        // preparePanningDetailTitle adds the previous panel first.
        view()->insertSubviewBelow(gaussianBlurPannedView, lastDetailTextView.get());
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(this, [weak](ui::GestureRecognizer& g) {
            if (auto self = lockScreen(weak); self && ended(g))
                self->tapGBView();
        });
        gaussianBlurPannedView->addGestureRecognizer(tap);
        // Each direction has its own recognizer, so the handler knows from its captured value
        // which way the finger went.
        for (unsigned direction : { ui::SwipeDirectionDown, ui::SwipeDirectionUp }) {
            auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
            swipe->setDirection(direction);
            swipe->addTarget(this, [weak, direction](ui::GestureRecognizer& g) {
                auto self = lockScreen(weak);
                if (!self || !ended(g))
                    return;
                direction == ui::SwipeDirectionDown ? self->swipedown() : self->swipeup();
            });
            gaussianBlurPannedView->addGestureRecognizer(swipe);
        }
    }
    const double H = applicationHeight();
    auto dim = gaussianBlurPannedView;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(kPanelDuration, [panel, dim, previous, H] {
        ui::Rect frame = panel->frame();
        // The previous panel comes to rest at the top. The next one rests on the bottom edge: with
        // a height of 548, a strip of 20 and a panel of 20, its y is 548.
        frame.origin.y = previous ? 0 : H + statusStrip() - frame.height();
        panel->setFrame(frame);
        dim->setAlpha(0.3);
    }, [weak](bool) {
        // From here until a hide finishes the navigation has no pan, so a drag on the panel or the
        // dimming view can't start a drag-back.
        if (auto self = lockScreen(weak))
            if (auto navigation = std::dynamic_pointer_cast<MLNavigationController>(self->navigationController()))
                navigation->removeNavPanGesture();
    });
}

void NewsDetailViewController::hidePannedDetailTitle(bool previous)
{
    auto panel = previous ? lastDetailTextView : nextDetailTextView;
    if (!panel)
        return;
    const double H = applicationHeight();
    // May be null, as a hide can be asked for when nothing was shown. The panel is then just set
    // to its parked place again.
    auto dim = gaussianBlurPannedView;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(kPanelDuration, [panel, dim, previous, H] {
        ui::Rect frame = panel->frame();
        frame.origin.y = previous ? -frame.height() : H + statusStrip();
        panel->setFrame(frame);
        if (dim)
            dim->setAlpha(0);
    }, [weak, dim](bool) {
        auto self = lockScreen(weak);
        if (!self)
            return;
        // Removes only the dimming view this hide faded out. If two hides overlap and a new view
        // has been made since the first one finished, the second finds a different view here and
        // leaves it alone.
        if (dim && self->gaussianBlurPannedView == dim) {
            dim->removeFromSuperview();
            self->gaussianBlurPannedView = nullptr;
        }
        if (auto navigation = std::dynamic_pointer_cast<MLNavigationController>(self->navigationController()))
            navigation->addNavPanGesture();
    });
}

// --- Pulls past the ends of the table ---

namespace {

void pullNeighbour(NewsDetailViewController& screen, ui::PanGestureRecognizer& pan, bool previous)
{
    const double y = pan.locationInView(screen.view().get()).y;
    // Zero or less means no start has been noted. The start is where the finger was when the table
    // was first found at its end, so scrolling done earlier in the same drag doesn't count as
    // pull.
    if (screen.initialPanPointY <= 0)
        screen.initialPanPointY = static_cast<float>(y);
    if (!ended(pan))
        return;
    // The start is copied out and reset before the decision, so the next pull begins afresh
    // whether or not this one brought a panel.
    const double start = screen.initialPanPointY;
    screen.initialPanPointY = 0;
    if (ArticleGestures::pullBringsPanel(start, y))
        screen.showPannedDetailTitle(previous);
}

}

void NewsDetailViewController::tableScrollHandlePan(ui::PanGestureRecognizer& pan)
{
    // Worked out anew on each call, so a drag that begins in the middle of the article turns into
    // a pull once the table reaches its top or bottom.
    switch (ArticleGestures::pullEnd(tableview->contentOffset().y, tableview->contentSize().height, tableview->frame().height())) {
    case ArticleGestures::PullEnd::Top: pullNeighbour(*this, pan, true); break;
    case ArticleGestures::PullEnd::Bottom: pullNeighbour(*this, pan, false); break;
    case ArticleGestures::PullEnd::None: break;
    }
}

// --- The dimming view's gestures ---

void NewsDetailViewController::tapGBView()
{
    // Only the previous panel is asked about: the dimming view comes up together with a panel, so
    // a no points to the next one.
    applySteps(*this, ArticleGestures::afterTap(previousPanelShown()));
}

void NewsDetailViewController::swipedown()
{
    const auto& article = ndUnit();
    // Without an article the id is 0, the same value as for an article that has no neighbour.
    applySteps(*this, ArticleGestures::afterSwipeDown(previousPanelShown(), nextPanelShown(), article ? article->unid : 0));
}

void NewsDetailViewController::swipeup()
{
    const auto& article = ndUnit();
    applySteps(*this, ArticleGestures::afterSwipeUp(previousPanelShown(), nextPanelShown(), article ? article->dnid : 0));
}

// --- Opening a neighbour ---

namespace {

void openNeighbour(NewsDetailViewController& screen, bool previous)
{
    // Comes before the id check, so that a tap on a panel with nothing behind it still puts it
    // away, clears the dimming and gives the navigation its pan back.
    screen.hidePannedDetailTitle(previous);
    const auto& article = screen.ndUnit();
    const int32_t id = article ? (previous ? article->unid : article->dnid) : 0;
    if (id == 0)
        return;
    auto next = std::make_shared<NewsDetailViewController>();
    auto thumbnail = std::make_shared<NewsUnit>();
    // The new screen has no list item of its own, so it gets one holding just the thumbnail, which
    // shareImgUrl later reads as the share picture.
    thumbnail->thumbImgaeUrl = previous ? article->unthumb : article->dnthumb;
    next->inputs = { .strId = std::to_string(id), .funcString = "news", .newsunit = thumbnail, .newsStyle = screen.inputs.newsStyle };
    next->setHidesBottomBarWhenPushed(true);
    if (auto navigation = std::dynamic_pointer_cast<MLNavigationController>(screen.navigationController()))
        navigation->removePusherWhenPushViewController_direction(next, previous);
}

}

void NewsDetailViewController::seeLastDetail()
{
    openNeighbour(*this, true);
}

void NewsDetailViewController::seeNextDetail()
{
    openNeighbour(*this, false);
}

// --- Short articles ---

void NewsDetailViewController::tableViewContentSizeNotEnoughHandle()
{
    // The recognizer is added once. Calls after that return here, even if the content's height has
    // changed in the meantime.
    if (shortArticlePan || !ArticleGestures::isShortArticle(tableview->contentSize().height, tableview->frame().height()))
        return;
    // The delegate has no state, so one object serves all article screens. Being static, it
    // outlives the recognizers that use it.
    static const auto alongside = std::make_shared<AlongsideTheTable>();
    shortArticlePan = std::make_shared<ui::PanGestureRecognizer>();
    shortArticlePan->setDelegate(alongside);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    shortArticlePan->addTarget(this, [weak](ui::GestureRecognizer& g) {
        if (auto self = lockScreen(weak))
            self->panTableContentSizenotEnough(static_cast<ui::PanGestureRecognizer&>(g));
    });
    view()->addGestureRecognizer(shortArticlePan);
}

void NewsDetailViewController::panTableContentSizenotEnough(ui::PanGestureRecognizer& pan)
{
    const double y = pan.locationInView(pan.view()).y;
    if (pan.state() == ui::GestureRecognizerState::Began)
        startTouchYTableContentSizenotEnough = static_cast<float>(y);
    if (!ended(pan))
        return;
    // The comment input panel is not part of this screen yet: it is never open here.
    constexpr bool commentPanelOpen = false;
    // The distance is negative for an upward drag: from 300 to 180 gives -120. Both panels' states
    // go along, since the same drag can mean something else while a panel is out.
    applySteps(*this, ArticleGestures::afterShortArticleDrag(y - startTouchYTableContentSizenotEnough, previousPanelShown(), nextPanelShown(), commentPanelOpen));
}
