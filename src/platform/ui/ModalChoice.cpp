/*
 * Runs the shared life of a modal panel: builds the cover and its labels, lays them out on demand,
 * shows them, and ends by a click or a direct dismissal. Subclasses supply the panel's size and
 * origin and hear the hooks in a fixed order: willPresent and didPresent around the showing,
 * clicked for a tap, then willDismiss and didDismiss. m_visible guards both ends, so presenting a
 * shown choice or dismissing a hidden one does nothing.
 */
#include "platform/ui/ModalChoice.h"

#include "platform/ui/Window.h"

namespace ui {

ModalChoice::ModalChoice(std::string title, std::string message)
    : m_panel(std::make_shared<View>())
    , m_titleLabel(std::make_shared<Label>())
    , m_messageLabel(std::make_shared<Label>())
{
    setBackgroundColor(Color::blackColor().withAlpha(0.4));
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_panel->setBackgroundColor(Color::fromWhite(0.97));
    m_titleLabel->setText(std::move(title));
    m_titleLabel->setFont(Font::boldSystemFont(17));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_messageLabel->setText(std::move(message));
    m_messageLabel->setFont(Font::systemFont(13));
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_panel->addSubview(m_titleLabel);
    m_panel->addSubview(m_messageLabel);
    addSubview(m_panel);
}

ModalChoice::~ModalChoice() = default;

void ModalChoice::setTitle(std::string title)
{
    m_titleLabel->setText(std::move(title));
    setContentNeedsLayout();
}

void ModalChoice::setContentNeedsLayout()
{
    m_contentNeedsLayout = true;
    setNeedsLayout();
}

void ModalChoice::layoutSubviews()
{
    Size panel = m_panel->bounds().size;
    // The flag is cleared before layoutContent runs, so a change requested during that call is
    // kept for the next pass.
    if (m_contentNeedsLayout) {
        m_contentNeedsLayout = false;
        panel = layoutContent();
    }
    m_panel->setFrame({ panelOrigin(panel), panel });
}

int ModalChoice::addButtonWithTitle(std::string title)
{
    int index = int(m_buttons.size());
    auto button = std::make_shared<Button>();
    button->setTitle(std::move(title));
    button->setTitleColor(Color::fromRGB255(0, 122, 255));
    button->setTag(index);
    // A button can outlive the choice, since buttons() hands out shared pointers. m_alive dies
    // with the choice, so the action then does nothing instead of using a dangling this.
    std::weak_ptr<bool> alive = m_alive;
    button->addTarget(this, ControlEvent::TouchUpInside, [this, alive, index] {
        if (alive.lock())
            clickButtonAtIndex(index);
    });
    m_panel->addSubview(button);
    m_buttons.push_back(std::move(button));
    setContentNeedsLayout();
    return index;
}

std::string ModalChoice::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return {};
    return m_buttons[size_t(index)]->title();
}

void ModalChoice::setCancelButtonIndex(int index)
{
    // Checked against the buttons present now, so the button must be added first: with two
    // buttons, index 2 is stored as -1.
    m_cancelButtonIndex = index >= 0 && index < numberOfButtons() ? index : -1;
    setContentNeedsLayout();
}

int ModalChoice::firstOtherButtonIndex() const
{
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != m_cancelButtonIndex && i != m_destructiveButtonIndex)
            return i;
    }
    return -1;
}

void ModalChoice::present(const std::shared_ptr<Window>& window)
{
    auto self = weak_from_this().lock(); // null for a choice not made with std::make_shared
    if (m_visible || !self)
        return;
    if (window)
        setFrame(window->bounds());
    setContentNeedsLayout();
    layoutIfNeeded();
    // m_visible is still false here, so a click or dismissal made from willPresent has no effect.
    willPresent();
    m_visible = true;
    setListed(true);
    if (window)
        window->addSubview(self);
    didPresent();
}

void ModalChoice::clickButtonAtIndex(int index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return;
    auto self = weak_from_this().lock(); // the delegate may let go of this choice
    // The hook may dismiss the choice itself; the call below then finds m_visible false and
    // returns.
    clicked(index);
    dismissWithClickedButtonIndex(index, true);
}

void ModalChoice::dismissWithClickedButtonIndex(int index, bool)
{
    if (!m_visible)
        return;
    // Leaving the superview and the list may drop the last references, so this one keeps the
    // object alive through didDismiss.
    auto self = weak_from_this().lock();
    willDismiss(index);
    m_visible = false;
    removeFromSuperview();
    setListed(false);
    didDismiss(index);
}

bool ModalChoice::accessibilityPerformEscape()
{
    if (!m_visible)
        return false;
    if (m_cancelButtonIndex >= 0)
        clickButtonAtIndex(m_cancelButtonIndex);
    return true;
}

}
