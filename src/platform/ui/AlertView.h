#pragma once

#include "platform/ui/ModalChoice.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;

// Told of an alert's life; every operation is optional.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void willPresentAlertView(AlertView&) { }
    virtual void didPresentAlertView(AlertView&) { }
    // The user tapped a button; the alert then dismisses with the same index.
    virtual void alertViewClickedButtonAtIndex(AlertView&, int) { }
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, int) { }
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int) { }
};

// The platform's modal alert: a title, a message and buttons in a box in the middle of the key
// window. With a cancel title the cancel button is button 0 and the other titles follow. Two
// buttons sit side by side (cancel on the left); more are stacked in index order.
//
// Shown on the key window (the top-most window when none is key); tests find it through
// Application::visibleAlerts and answer it with clickButtonAtIndex.
class AlertView : public ModalChoice {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
        std::optional<std::string> cancelButtonTitle = std::nullopt, std::vector<std::string> otherButtonTitles = {});

    std::weak_ptr<AlertViewDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Nothing happens while it is already shown.
    void show();

protected:
    Size layoutContent() override;
    Point panelOrigin(Size panel) const override;
    void willPresent() override;
    void didPresent() override;
    void clicked(int index) override;
    void willDismiss(int index) override;
    void didDismiss(int index) override;
    void setListed(bool listed) override;

private:
    std::weak_ptr<AlertViewDelegate> m_delegate;
};

}
