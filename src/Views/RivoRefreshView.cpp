/*
 * Carries the steps that both refresh views run in the same way: asking the delegate, applying a
 * scroll step, showing the last update and holding the insets after a release. The delegate is
 * held weakly and locked for each use, so one that has gone away counts as not busy, gives no date
 * and gets no request. Subclasses must make the labels and the spinner before these steps need
 * them.
 */
#include "Views/RivoRefreshView.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

bool RivoRefreshView::ownerBusy()
{
    auto owner = delegate();
    return owner && owner->rivoRefreshTableHeaderDataSourceIsLoading(*this);
}

void RivoRefreshView::showLastUpdated(bool withYear)
{
    auto owner = delegate();
    if (!owner)
        return;
    auto date = owner->rivoRefreshTableHeaderDataSourceLastUpdated(*this);
    if (!date)
        return;
    m_lastUpdatedLabel->setText(PullRefreshRules::lastUpdatedText(*date, withYear));
    // Nothing reads the text back, so it asks for no write of its own (a comment page shows
    // one on every article opening): it reaches the file with the next settings write.
    base::UserDefaults::standard().setWithNextWrite(PullRefreshRules::LastRefreshKey, m_lastUpdatedLabel->text());
}

void RivoRefreshView::holdInsetsAndTrigger(ui::ScrollView& scrollView, ui::EdgeInsets insets, int source)
{
    // The first block takes insets by reference and so must run before this method returns. The
    // completion comes later: it copies source and holds the view weakly, so a pending animation
    // does not keep a discarded view alive.
    View::animate(ReleaseInsetDuration, [&] { scrollView.setContentInset(insets); },
        [weakSelf = weak_from_this(), source](bool) {
            auto self = std::static_pointer_cast<RivoRefreshView>(weakSelf.lock());
            if (!self)
                return;
            // The state changes before the request, so an owner that finishes at once leaves the
            // view in normal, not in loading.
            self->setState(RivoRefreshLoading);
            if (auto owner = self->delegate())
                owner->rivoRefreshTableHeaderDidTriggerRefresh(source);
        });
}

void RivoRefreshView::applyStep(ui::ScrollView& scrollView, const PullRefreshRules::Step& step)
{
    if (step.state)
        setState(*step.state);
    if (step.insets)
        scrollView.setContentInset(*step.insets);
}

std::shared_ptr<ui::Label> RivoRefreshView::makeLabel(ui::Rect frame, ui::Font font)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(std::move(font));
    label->setTextColor(ui::Color::fromRGB255(159, 159, 159));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}
