#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;

// What alerts and action sheets share: a dimmed cover laid over a window with a panel holding
// a title, a message and buttons numbered in the order added. A tap on a button (or
// clickButtonAtIndex, which tests call in its place) reports the click and dismisses. While
// shown, the Application lists it, which also keeps it alive.
//
// The panel's content is laid out only when it changes (and before the will-present call), so
// that what a delegate adjusts in will-present stays; later layout passes only place the panel.
class ModalChoice : public View {
public:
    ~ModalChoice() override;

    const std::string& title() const { return m_titleLabel->text(); }
    void setTitle(std::string title);
    const std::string& message() const { return m_messageLabel->text(); }

    // Returns the new button's index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return int(m_buttons.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is none.
    int cancelButtonIndex() const { return m_cancelButtonIndex; }
    void setCancelButtonIndex(int index);
    // The first button that is neither the cancel nor the destructive one, or -1.
    int firstOtherButtonIndex() const;

    bool isVisible() const { return m_visible; }
    // The user's tap on a button: reports the click, then dismisses with its index. Does nothing
    // while not shown or for an index out of range.
    void clickButtonAtIndex(int index);
    // Dismisses without reporting a click.
    void dismissWithClickedButtonIndex(int index, bool animated = true);

    const std::shared_ptr<View>& panel() const { return m_panel; }
    const std::shared_ptr<Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<Label>& messageLabel() const { return m_messageLabel; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return m_buttons; }

    void layoutSubviews() final;
    // Escape taps the cancel button; a choice without one stays and keeps the key from the screen
    // beneath, which it covers.
    bool accessibilityPerformEscape() override;

protected:
    explicit ModalChoice(std::string title, std::string message = {});

    // Lays the cover over the window (or keeps it off-screen without one) and lists it.
    void present(const std::shared_ptr<Window>& window);
    int destructiveIndex() const { return m_destructiveButtonIndex; }
    void setDestructiveIndex(int index) { m_destructiveButtonIndex = index; }

    // Lays out the title, the message and the buttons inside the panel; returns the panel's size.
    virtual Size layoutContent() = 0;
    // Where the panel of that size goes in the cover's bounds.
    virtual Point panelOrigin(Size panel) const = 0;
    void setContentNeedsLayout();

    // The subclass's delegate calls and its place on the Application's lists.
    virtual void willPresent() { }
    virtual void didPresent() { }
    virtual void clicked(int) { }
    virtual void willDismiss(int) { }
    virtual void didDismiss(int) { }
    virtual void setListed(bool listed) = 0;

private:
    std::shared_ptr<View> m_panel;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::vector<std::shared_ptr<Button>> m_buttons;
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) }; // for the buttons' actions
    int m_cancelButtonIndex { -1 };
    int m_destructiveButtonIndex { -1 };
    bool m_visible { false };
    bool m_contentNeedsLayout { true };
};

}
