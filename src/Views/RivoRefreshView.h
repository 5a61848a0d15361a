#pragma once

#include "Views/PullRefreshRules.h"
#include "Views/RivoRefreshTableHeaderDelegate.h"
#include "platform/gfx/Font.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ActivityIndicator;
class Label;
class ScrollView;
}

// What the pull-down header and the load-more footer share: the delegate, the state, the two
// labels and the spinner, and the release that holds an inset and then triggers a load.
class RivoRefreshView : public ui::View {
public:
    std::shared_ptr<RivoRefreshTableHeaderDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RivoRefreshTableHeaderDelegate> delegate) { m_delegate = std::move(delegate); }

    // Applies the state's look; the value is stored last.
    virtual void setState(int state) = 0;
    int getCurrentState() const { return m_state; }

    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return m_lastUpdatedLabel; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return m_statusLabel; }
    const std::shared_ptr<ui::ActivityIndicator>& activityView() const { return m_activityView; }

    static constexpr double ReleaseInsetDuration = 0.2;
    static constexpr double FinishInsetDuration = 0.3;

protected:
    using View::View;

    // The delegate's answer to "is a load running"; no when there is no delegate.
    bool ownerBusy();
    // Shows the delegate's last-update time in the label and stores the text; without one
    // nothing changes.
    void showLastUpdated(bool withYear);
    // Enters the step's state and sets its insets, each when given.
    void applyStep(ui::ScrollView& scrollView, const PullRefreshRules::Step& step);
    // Animates the insets to hold the content, then enters loading and asks for the load.
    void holdInsetsAndTrigger(ui::ScrollView& scrollView, ui::EdgeInsets insets, int source);

    // A label of the two views' look: grey, centred, on a clear background.
    static std::shared_ptr<ui::Label> makeLabel(ui::Rect frame, ui::Font font);

    std::weak_ptr<RivoRefreshTableHeaderDelegate> m_delegate;
    int m_state { RivoRefreshNormal };
    std::shared_ptr<ui::Label> m_lastUpdatedLabel;
    std::shared_ptr<ui::Label> m_statusLabel;
    std::shared_ptr<ui::ActivityIndicator> m_activityView;
};
