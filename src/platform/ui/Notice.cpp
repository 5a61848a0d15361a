/*
 * Shows a short text in a box over a view and takes it away by timer or on request. showText makes
 * a notice and passes it to showOn, which sizes it to the view, adds it, lays it out and starts
 * the timer. The timer and callers both end in hide, where m_showing keeps a repeated call from
 * running onHidden twice.
 */
#include "platform/ui/Notice.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double boxPadding = 16;
constexpr double sideMargin = 20;
}

Notice::Notice()
    : m_box(std::make_shared<View>())
    , m_label(std::make_shared<Label>())
{
    setUserInteractionEnabled(false);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_box->setBackgroundColor(Color::blackColor().withAlpha(0.8));
    m_box->layer().setCornerRadius(10);
    m_label->setTextColor(Color::whiteColor());
    m_label->setFont(Font::boldSystemFont(16));
    m_label->setTextAlignment(TextAlignment::Center);
    m_label->setNumberOfLines(0);
    m_box->addSubview(m_label);
    addSubview(m_box);
}

std::shared_ptr<Notice> Notice::showText(const std::shared_ptr<View>& view, std::string text, double delay)
{
    auto notice = std::make_shared<Notice>();
    notice->setText(std::move(text));
    notice->showOn(view, delay);
    return notice;
}

std::shared_ptr<Notice> Notice::noticeOn(const View& view)
{
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto notice = std::dynamic_pointer_cast<Notice>(*it))
            return notice;
    }
    return nullptr;
}

void Notice::setText(std::string text)
{
    m_label->setText(std::move(text));
    setNeedsLayout();
}

void Notice::showOn(const std::shared_ptr<View>& view, double delay)
{
    if (!view)
        return;
    auto self = std::static_pointer_cast<Notice>(weak_from_this().lock());
    if (!self)
        return;
    // Stopped even when the new delay is negative; otherwise the timer of an earlier showing would
    // still hide the notice.
    m_hideTimer.stop();
    setFrame(view->bounds());
    view->addSubview(self); // also brings it to the front when it is already there
    m_showing = true;
    layoutIfNeeded();
    if (delay >= 0) {
        // The notice owns the timer, so a strong capture would let a pending hide keep the notice
        // alive.
        std::weak_ptr<Notice> weak = self;
        m_hideTimer.start(base::RunLoop::main(), delay, false, [weak] {
            if (auto notice = weak.lock())
                notice->hide();
        });
    }
}

void Notice::hide()
{
    m_hideTimer.stop();
    if (!m_showing)
        return;
    // Leaving the superview may drop the last reference; this one keeps the notice and its
    // onHidden alive during the callback.
    auto self = weak_from_this().lock();
    m_showing = false;
    removeFromSuperview();
    if (onHidden)
        onHidden();
}

void Notice::layoutSubviews()
{
    // The box fits the measured text, wrapped within at most 280 pt (less on a narrow view), in
    // the middle of the view; a text longer than the view holds is cut at its height.
    Rect b = bounds();
    // A view 300 wide gives a box of at most 260 and 228 for the text; one 375 wide reaches the
    // cap of 280, leaving 248.
    double widest = std::max(0.0, std::min(b.width() - 2 * sideMargin, 280.0));
    double textWidth = std::max(1.0, widest - 2 * boxPadding);
    Size text = m_label->sizeThatFits({ textWidth, 0 });
    text.width = std::min(text.width, textWidth);
    text.height = std::min(text.height, std::max(0.0, b.height() - 2 * boxPadding));
    // Text measuring 100 by 20 gets a box of 132 by 52.
    double width = text.width + 2 * boxPadding;
    double height = text.height + 2 * boxPadding;
    m_box->setFrame({ b.midX() - width / 2, b.midY() - height / 2, width, height });
    m_label->setFrame({ boxPadding, boxPadding, text.width, text.height });
}

}
