/*
 * Turns a pull on the top of a list into a reload request and shows its progress with an arrow, a
 * spinner and two labels. While scrolling, PullRefreshRules picks the state and the insets; on
 * release it decides whether to hold a top inset and ask the delegate with source 0. The finished
 * call moves the list to its resting inset and returns to normal. Search mode enters each of these
 * decisions and is worked out from the search-bar flag at the time of the call.
 */
#include "Views/RivoRefreshTableHeaderView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <numbers>

namespace {

const ui::Color LineColor = ui::Color::fromRGB255(211, 211, 211);

// The status text of each state, by its value.
const char* const StatusTexts[] = { "松开以刷新...", "下拉以刷新...", "加载中..." };

}

RivoRefreshTableHeaderView::RivoRefreshTableHeaderView(ui::Rect frame)
    : RivoRefreshView(frame)
{
    // Places are counted up from the bottom edge, the one that meets the content. With a height of
    // 60 the status label starts at 6, the date label at 30 and the line at 59.5.
    double w = frame.size.width;
    double h = frame.size.height;
    setAutoresizingMask(ui::FlexibleWidth);
    setBackgroundColor(ui::Color::clearColor());

    m_lastUpdatedLabel = makeLabel({ 0, h - 30, w, 20 }, ui::Font::systemFont(14));
    m_lastUpdatedLabel->setAutoresizingMask(ui::FlexibleWidth);
    addSubview(m_lastUpdatedLabel);
    m_statusLabel = makeLabel({ 0, h - 54, w, 20 }, ui::Font::boldSystemFont(15));
    m_statusLabel->setAutoresizingMask(ui::FlexibleWidth);
    addSubview(m_statusLabel);

    m_arrowImage = std::make_shared<ui::ImageView>(ui::Rect { 25, h - 53, 22.5, 41.25 });
    m_arrowImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_arrowImage->setImage(ui::Image::named("blackArrow"));
    addSubview(m_arrowImage);

    m_activityView = std::make_shared<ui::ActivityIndicator>(ui::Rect { 100, h - 54, 20, 20 }, ui::ActivityIndicatorStyle::Gray);
    addSubview(m_activityView);

    auto line = std::make_shared<ui::View>(ui::Rect { 0, h - 0.5, ui::Screen::main().bounds().size.width, 0.5 });
    line->setBackgroundColor(LineColor);
    addSubview(line);

    // Has to come after the parts above are made, since it writes to the labels, the arrow and the
    // spinner. No delegate is set yet, so the date label stays empty.
    setState(RivoRefreshNormal);
}

void RivoRefreshTableHeaderView::setState(int state)
{
    switch (state) {
    case RivoRefreshPulling:
        // The text table is read only inside the three known cases, so an unknown state never
        // becomes an index into it.
        m_statusLabel->setText(StatusTexts[state]);
        View::animate(ArrowTurnDuration, [&] {
            m_arrowImage->setTransform(ui::AffineTransform::makeRotation(std::numbers::pi));
        });
        break;
    case RivoRefreshNormal:
        // m_state still holds the state being left, because it is stored at the end of the method.
        // Storing it earlier would lose this turn back.
        if (m_state == RivoRefreshPulling) {
            View::animate(ArrowTurnDuration, [&] { m_arrowImage->setTransform(ui::AffineTransform::identity()); });
        }
        m_statusLabel->setText(StatusTexts[state]);
        m_activityView->stopAnimating();
        m_arrowImage->setHidden(false);
        // Needed when coming from loading: a pull turned the arrow by half a turn and loading only
        // hid it, so it would reappear upside down.
        m_arrowImage->setTransform(ui::AffineTransform::identity());
        refreshLastUpdatedDate();
        break;
    case RivoRefreshLoading:
        m_statusLabel->setText(StatusTexts[state]);
        m_activityView->startAnimating();
        m_arrowImage->setHidden(true);
        break;
    default:
        break;
    }
    m_state = state;
}

void RivoRefreshTableHeaderView::refreshLastUpdatedDate()
{
    showLastUpdated(false);
}

void RivoRefreshTableHeaderView::setTextColor(ui::Color color)
{
    m_lastUpdatedLabel->setTextColor(color);
    m_statusLabel->setTextColor(color);
}

void RivoRefreshTableHeaderView::setArrowColor(const std::string& imageName)
{
    m_arrowImage->setImage(ui::Image::named(imageName));
}

void RivoRefreshTableHeaderView::rivoRefreshScrollViewDidScroll(ui::ScrollView& scrollView)
{
    auto step = PullRefreshRules::headerDidScroll(m_state, scrollView.contentOffset().y, scrollView.isDragging(),
        ownerBusy(), inSearchMode(), scrollView.contentInset());
    applyStep(scrollView, step);
}

void RivoRefreshTableHeaderView::rivoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView)
{
    // Judged from the offset at release and the owner's answer, not from m_state.
    if (!PullRefreshRules::headerReleaseTriggers(scrollView.contentOffset().y, ownerBusy(), inSearchMode()))
        return;
    double inset = PullRefreshRules::headerLoadingInset(inSearchMode());
    holdInsetsAndTrigger(scrollView, { inset, 0, 0, 0 }, 0);
}

void RivoRefreshTableHeaderView::rivoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView)
{
    // The resting inset depends on search mode, so it is asked for here and not taken to be zero.
    double rest = PullRefreshRules::headerRestingInset(inSearchMode());
    View::animate(FinishInsetDuration, [&] { scrollView.setContentInset({ rest, 0, 0, 0 }); });
    setState(RivoRefreshNormal);
}
