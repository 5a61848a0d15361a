/*
 * Turns a pull past the end of a list, or a tap on the box drawn there, into a request for the
 * next page. Scroll events go through PullRefreshRules, whose answer is applied as a state and
 * insets. A release that counts first holds the bottom inset and enters loading when that
 * animation ends, while a tap enters loading at once and leaves the insets alone. Both ways ask
 * the delegate with source 1, and the finished call clears the insets and goes back to normal.
 */
#include "Views/RivoRefreshTableFooterView.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

const ui::Color BoxBorderColor = ui::Color::fromRGB255(182, 182, 182);

const char* statusText(int state)
{
    switch (state) {
    case RivoRefreshPulling:
        return "释放加载更多";
    case RivoRefreshLoading:
        return "加载中...";
    default:
        return "上拉加载更多";
    }
}

}

// While this constructor runs, virtual calls reach this class's own set and setState, not a
// subclass's overrides, so a footer with another look has to use the other constructor. set comes
// first because setState writes to the label and the spinner that it makes.
RivoRefreshTableFooterView::RivoRefreshTableFooterView(ui::Rect frame)
    : RivoRefreshTableFooterView(frame, WithoutLook {})
{
    set();
    setState(RivoRefreshNormal);
}

RivoRefreshTableFooterView::RivoRefreshTableFooterView(ui::Rect frame, WithoutLook)
    : RivoRefreshView(frame)
{
}

void RivoRefreshTableFooterView::set()
{
    double w = frame().size.width;
    setAutoresizingMask(ui::FlexibleWidth);
    setBackgroundColor(ui::Color::clearColor());

    // A frame 320 wide gives a box 294 wide, 13 in from each side. The status label and the
    // spinner are centred in its height: (50 - 20) / 2 = 15.
    m_bk = std::make_shared<ui::View>(ui::Rect { 13, 10, w - 26, 50 });
    m_bk->setBackgroundColor(ui::Color::whiteColor());
    m_bk->layer().setBorderWidth(0.5);
    m_bk->layer().setBorderColor(BoxBorderColor);
    addSubview(m_bk);
    ui::Size box = m_bk->bounds().size;

    m_lastUpdatedLabel = makeLabel({ 0, 30, w, 20 }, ui::Font::systemFont(14));
    m_lastUpdatedLabel->setAutoresizingMask(ui::FlexibleWidth);
    m_lastUpdatedLabel->setShadowColor(ui::Color::fromWhite(0.9));
    m_lastUpdatedLabel->setShadowOffset({ 0, 1 });
    m_lastUpdatedLabel->setHidden(true);
    addSubview(m_lastUpdatedLabel);

    m_statusLabel = makeLabel({ 0, (box.height - 20) / 2, box.width, 20 }, ui::Font::boldSystemFont(15));
    m_statusLabel->setText(statusText(RivoRefreshNormal));
    m_bk->addSubview(m_statusLabel);

    m_activityView = std::make_shared<ui::ActivityIndicator>(ui::Rect { 90, (box.height - 20) / 2, 20, 20 },
        ui::ActivityIndicatorStyle::Gray);
    m_bk->addSubview(m_activityView);

    auto button = std::make_shared<ui::Button>(ui::Rect { 0, 0, w, frame().size.height });
    button->setBackgroundColor(ui::Color::clearColor());
    button->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { tapLoad(); });
    // Added last, so that it lies over the label and the spinner and takes the tap; its clear
    // background lets them show through.
    m_bk->addSubview(button);
}

void RivoRefreshTableFooterView::setState(int state)
{
    switch (state) {
    case RivoRefreshPulling:
        m_statusLabel->setText(statusText(state));
        break;
    case RivoRefreshNormal:
        m_statusLabel->setText(statusText(state));
        m_activityView->stopAnimating();
        // Does nothing when called from the constructor, as no delegate is set by then.
        refreshLastUpdatedDate();
        break;
    case RivoRefreshLoading:
        m_statusLabel->setText(statusText(state));
        m_activityView->startAnimating();
        break;
    default:
        break;
    }
    // An unknown value changes no label or spinner but is still stored.
    m_state = state;
}

void RivoRefreshTableFooterView::refreshLastUpdatedDate()
{
    showLastUpdated(true);
}

void RivoRefreshTableFooterView::tapLoad()
{
    auto owner = delegate();
    // A second tap while the next page loads would ask for the page after it as well.
    if (!owner || m_state == RivoRefreshLoading || owner->rivoRefreshTableHeaderDataSourceIsLoading(*this))
        return;
    // Loading is entered before the owner is asked: if the owner finishes within the call, its
    // return to normal is not overwritten afterwards.
    setState(RivoRefreshLoading);
    owner->rivoRefreshTableHeaderDidTriggerRefresh(1);
}

void RivoRefreshTableFooterView::showLoadAction()
{
    m_activityView->startAnimating();
    m_statusLabel->setText(statusText(RivoRefreshLoading));
}

void RivoRefreshTableFooterView::rivoRefreshScrollViewDidScroll(ui::ScrollView& scrollView)
{
    auto step = PullRefreshRules::footerDidScroll(m_state, scrollView.contentOffset().y, scrollView.frame().size.height,
        scrollView.contentSize().height, scrollView.isDragging(), ownerBusy(), m_regionHeight, scrollView.contentInset());
    applyStep(scrollView, step);
}

void RivoRefreshTableFooterView::rivoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView)
{
    if (!PullRefreshRules::footerReleaseTriggers(scrollView.contentOffset().y, scrollView.frame().size.height,
            scrollView.contentSize().height, ownerBusy()))
        return;
    // The third inset is the bottom one: 20 by default, or 0 after setRegionAction, when the
    // content is not held.
    holdInsetsAndTrigger(scrollView, { 0, 0, m_regionHeight, 0 }, 1);
}

void RivoRefreshTableFooterView::rivoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView)
{
    // Replaces the insets of all four sides, not just the bottom one held for the load.
    View::animate(FinishInsetDuration, [&] { scrollView.setContentInset({}); });
    setState(RivoRefreshNormal);
}
