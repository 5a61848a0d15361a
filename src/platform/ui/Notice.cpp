#include "platform/ui/Notice.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double boxPadding = 16;
constexpr double lineHeight = 20;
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
    m_hideTimer.stop();
    setFrame(view->bounds());
    view->addSubview(self); // also brings it to the front when it is already there
    m_showing = true;
    layoutIfNeeded();
    if (delay >= 0) {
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
    auto self = weak_from_this().lock();
    m_showing = false;
    removeFromSuperview();
    if (onHidden)
        onHidden();
}

void Notice::layoutSubviews()
{
    // Without text measurement the box is as wide as the view allows and one line per line break high.
    Rect b = bounds();
    const std::string& text = m_label->text();
    double lines = double(std::count(text.begin(), text.end(), '\n') + 1);
    double width = std::max(0.0, std::min(b.width() - 2 * sideMargin, 280.0));
    double height = lines * lineHeight + 2 * boxPadding;
    m_box->setFrame({ b.midX() - width / 2, b.midY() - height / 2, width, height });
    m_label->setFrame({ boxPadding, boxPadding, std::max(0.0, width - 2 * boxPadding), lines * lineHeight });
}

}
