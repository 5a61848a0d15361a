/*
 * Builds the buttons of a bottom sheet, places them and passes the sheet's events on to a weakly
 * held delegate. The constructor's order of adding fixes the indices that the layout and the
 * delegate calls share. showInView picks a window and hands over to present; the layout and event
 * methods are overrides that serve the ModalChoice base, and setListed keeps the Application's
 * list of sheets in step.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double margin = 8;
constexpr double rowHeight = 44;
}

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
    std::vector<std::string> otherButtonTitles)
    : ModalChoice(std::move(title))
    , m_delegate(std::move(delegate))
{
    if (destructiveButtonTitle) {
        int index = addButtonWithTitle(std::move(*destructiveButtonTitle));
        buttons()[size_t(index)]->setTitleColor(Color::fromRGB255(255, 59, 48));
        setDestructiveIndex(index);
    }
    for (auto& title : otherButtonTitles)
        addButtonWithTitle(std::move(title));
    // Added last: after a destructive button and two others it gets index 3.
    if (cancelButtonTitle)
        setCancelButtonIndex(addButtonWithTitle(std::move(*cancelButtonTitle)));
}

void ActionSheet::showInView(const std::shared_ptr<View>& view)
{
    auto window = view ? view->window() : nullptr;
    if (!window)
        window = Application::shared().keyWindow();
    if (!window)
        window = Application::shared().topWindow();
    present(window);
}

Size ActionSheet::layoutContent()
{
    double width = bounds().width() - 2 * margin;
    double y = 0;
    double titleHeight = title().empty() ? 0 : rowHeight;
    titleLabel()->setFrame({ 0, y, width, titleHeight });
    y += titleHeight;
    const auto& all = buttons();
    for (size_t i = 0; i < all.size(); ++i) {
        // Skipped here and placed after the loop, so it lands at the bottom whatever its index;
        // AlertController can name a button in the middle as the cancel button.
        if (int(i) == cancelButtonIndex())
            continue;
        all[i]->setFrame({ 0, y, width, rowHeight });
        y += rowHeight;
    }
    if (cancelButtonIndex() >= 0) {
        y += margin;
        all[size_t(cancelButtonIndex())]->setFrame({ 0, y, width, rowHeight });
        y += rowHeight;
    }
    // With a title, two choices and a cancel button the height is 44 + 88 + 8 + 44 = 184.
    return { width, y };
}

Point ActionSheet::panelOrigin(Size panel) const
{
    // Measured up from the bottom edge, so a taller panel starts higher and the gap below it stays
    // the same.
    return { margin, bounds().maxY() - margin - panel.height };
}

void ActionSheet::willPresent()
{
    if (auto delegate = m_delegate.lock())
        delegate->willPresentActionSheet(*this);
}

void ActionSheet::didPresent()
{
    if (auto delegate = m_delegate.lock())
        delegate->didPresentActionSheet(*this);
}

void ActionSheet::clicked(int index)
{
    if (auto delegate = m_delegate.lock())
        delegate->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::willDismiss(int index)
{
    if (auto delegate = m_delegate.lock())
        delegate->actionSheetWillDismissWithButtonIndex(*this, index);
}

void ActionSheet::didDismiss(int index)
{
    if (auto delegate = m_delegate.lock())
        delegate->actionSheetDidDismissWithButtonIndex(*this, index);
}

void ActionSheet::setListed(bool listed)
{
    auto& sheets = Application::shared().m_actionSheets;
    // Removing first means that listing a sheet again moves it to the end instead of entering it
    // twice.
    std::erase_if(sheets, [this](const auto& s) { return s.get() == this; });
    if (listed)
        sheets.push_back(std::static_pointer_cast<ActionSheet>(weak_from_this().lock()));
}

}
