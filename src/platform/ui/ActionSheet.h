#pragma once

#include "platform/ui/ModalChoice.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;

// Told of an action sheet's life; every operation is optional.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void willPresentActionSheet(ActionSheet&) { }
    virtual void didPresentActionSheet(ActionSheet&) { }
    // The user tapped a button; the sheet then dismisses with the same index.
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int) { }
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, int) { }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, int) { }
};

// The platform's list of choices that rises from the bottom of the window. Buttons are numbered
// as the platform numbers them: the destructive button first, then the other titles, then the
// cancel button; they are stacked in that order, the cancel button apart at the bottom.
//
// Shown on the window of the view given to showInView (the key window when that view has none);
// tests find it through Application::visibleActionSheets and answer it with clickButtonAtIndex.
class ActionSheet : public ModalChoice {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate = {},
        std::optional<std::string> cancelButtonTitle = std::nullopt,
        std::optional<std::string> destructiveButtonTitle = std::nullopt, std::vector<std::string> otherButtonTitles = {});

    std::weak_ptr<ActionSheetDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { m_delegate = std::move(delegate); }
    // -1 when there is none.
    int destructiveButtonIndex() const { return destructiveIndex(); }

    // Nothing happens while it is already shown.
    void showInView(const std::shared_ptr<View>& view);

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
    std::weak_ptr<ActionSheetDelegate> m_delegate;
};

}
