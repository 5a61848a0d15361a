/*
 * Lays out a centred box with a title, a message and buttons, and passes the alert's events on to
 * a weakly held delegate. show picks the window and leaves the rest to present of the ModalChoice
 * base, which the overridden layout and event methods serve. Text heights are counted in lines,
 * not measured, so a long line does not make the box taller. setListed keeps the Application's
 * list of alerts in step.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double boxWidth = 270;
constexpr double padding = 20;
constexpr double titleLine = 22;
constexpr double messageLine = 18;
constexpr double buttonHeight = 44;

// Without text measurement a label gets one line per line break.
double linesOf(const std::string& text)
{
    // One line break gives 2; empty text gives 0, so its label takes up no height.
    return text.empty() ? 0 : double(std::count(text.begin(), text.end(), '\n') + 1);
}
}

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : ModalChoice(std::move(title), std::move(message))
    , m_delegate(std::move(delegate))
{
    panel()->layer().setCornerRadius(7);
    // The buttons reach the box's edges, so clipping is what keeps them inside the rounded
    // corners.
    panel()->setClipsToBounds(true);
    if (cancelButtonTitle)
        setCancelButtonIndex(addButtonWithTitle(std::move(*cancelButtonTitle)));
    for (auto& title : otherButtonTitles)
        addButtonWithTitle(std::move(title));
}

void AlertView::show()
{
    auto& app = Application::shared();
    auto window = app.keyWindow();
    present(window ? window : app.topWindow());
}

Size AlertView::layoutContent()
{
    double y = padding;
    double titleHeight = linesOf(title()) * titleLine;
    titleLabel()->setFrame({ padding, y, boxWidth - 2 * padding, titleHeight });
    y += titleHeight;
    double messageHeight = linesOf(message()) * messageLine;
    // The gap separates title and message and is left out when there is no message.
    if (messageHeight > 0)
        y += 4;
    messageLabel()->setFrame({ padding, y, boxWidth - 2 * padding, messageHeight });
    y += messageHeight + padding;

    const auto& all = buttons();
    if (all.size() == 2) {
        // Side by side, the cancel button on the left.
        int left = cancelButtonIndex() == 1 ? 1 : 0;
        // 1 - left is the other button's index: with the cancel button at 1, button 1 goes left
        // and button 0 right. Without a cancel button, button 0 goes left.
        all[size_t(left)]->setFrame({ 0, y, boxWidth / 2, buttonHeight });
        all[size_t(1 - left)]->setFrame({ boxWidth / 2, y, boxWidth / 2, buttonHeight });
        y += buttonHeight;
    } else {
        // A single button also comes through here and gets the full width.
        for (const auto& button : all) {
            button->setFrame({ 0, y, boxWidth, buttonHeight });
            y += buttonHeight;
        }
    }
    // A one-line title, a one-line message and two buttons give 20 + 22 + 4 + 18 + 20 + 44 = 128.
    return { boxWidth, y };
}

Point AlertView::panelOrigin(Size panel) const
{
    Rect b = bounds();
    return { b.midX() - panel.width / 2, b.midY() - panel.height / 2 };
}

void AlertView::willPresent()
{
    // The lock keeps the delegate alive during the call; one that is already gone is passed over.
    if (auto delegate = m_delegate.lock())
        delegate->willPresentAlertView(*this);
}

void AlertView::didPresent()
{
    if (auto delegate = m_delegate.lock())
        delegate->didPresentAlertView(*this);
}

void AlertView::clicked(int index)
{
    if (auto delegate = m_delegate.lock())
        delegate->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::willDismiss(int index)
{
    if (auto delegate = m_delegate.lock())
        delegate->alertViewWillDismissWithButtonIndex(*this, index);
}

void AlertView::didDismiss(int index)
{
    if (auto delegate = m_delegate.lock())
        delegate->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::setListed(bool listed)
{
    auto& alerts = Application::shared().m_alerts;
    // Removing first keeps an alert from being listed twice.
    std::erase_if(alerts, [this](const auto& a) { return a.get() == this; });
    if (listed)
        alerts.push_back(std::static_pointer_cast<AlertView>(weak_from_this().lock()));
}

}
