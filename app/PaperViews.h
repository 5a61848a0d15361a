#pragma once

// The printed paper's controls as the walk and the figures find them on its screen: the paging
// page view, a page's container, the bottom bar's labels and buttons, an open picker and the list
// form lying over it.

#include "Paper/CommonPickerView.h"
#include "Paper/PaperBottomBar.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperListViewController.h"
#include "Paper/PaperPageLayout.h"
#include "app/WalkViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>

namespace paperviews {

// The page view: the scroll view that moves page by page.
inline std::shared_ptr<ui::ScrollView> pageView(PaperHomeViewController& paper)
{
    return walkviews::findView<ui::ScrollView>(paper.view(), [](const ui::ScrollView& scroll) { return scroll.isPagingEnabled(); });
}

// The container of page `page` in the page view, at its place there; null while it is not built.
inline std::shared_ptr<ui::View> pageContainer(PaperHomeViewController& paper, size_t page)
{
    auto pages = pageView(paper);
    const ui::Rect screen = ui::Screen::main().bounds();
    const ui::Rect frame = PaperPageLayout::pageFrame(int(page), screen.width(), screen.height());
    if (!pages)
        return nullptr;
    for (const auto& view : pages->subviews()) {
        if (view->frame() == frame)
            return view;
    }
    return nullptr;
}

// The bar along the bottom of the screen's own view (the list form lying over it has its own).
inline std::shared_ptr<ui::View> bottomBar(PaperHomeViewController& paper)
{
    const ui::Rect screen = ui::Screen::main().bounds();
    for (const auto& view : paper.view()->subviews()) {
        if (view->frame() == ui::Rect { 0, screen.height() - PaperBottomBar::kHeight, screen.width(), PaperBottomBar::kHeight })
            return view;
    }
    return nullptr;
}

// The bar's edition number, right of "版面".
inline std::shared_ptr<ui::Label> editionLabel(PaperHomeViewController& paper)
{
    return walkviews::findView<ui::Label>(bottomBar(paper), [](const ui::Label& label) { return label.frame().minX() == PaperBottomBar::kEditionX; });
}

// The bar's date, in its right half.
inline std::shared_ptr<ui::Label> dateLabel(PaperHomeViewController& paper)
{
    auto bar = bottomBar(paper);
    const double half = bar ? bar->bounds().width() / 2 : 0;
    return walkviews::findView<ui::Label>(bar, [half](const ui::Label& label) { return label.frame().minX() == half + PaperBottomBar::kDateX; });
}

inline std::string editionText(PaperHomeViewController& paper)
{
    auto label = editionLabel(paper);
    return label ? label->text() : std::string();
}

inline std::string dateText(PaperHomeViewController& paper)
{
    auto label = dateLabel(paper);
    return label ? label->text() : std::string();
}

// The bar's half that opens the edition picker (left) or the date picker (right).
inline std::shared_ptr<ui::Button> barButton(PaperHomeViewController& paper, bool date)
{
    auto bar = bottomBar(paper);
    const double half = bar ? bar->bounds().width() / 2 : 0;
    return walkviews::findView<ui::Button>(bar, [half, date](const ui::Button& button) {
        return button.frame().minX() == (date ? half : 0) && button.frame().width() == half && button.frame().height() == PaperBottomBar::kHeight;
    });
}

// The row of the edition the bar shows, or -1.
inline int shownEdition(PaperHomeViewController& paper)
{
    const std::string shown = editionText(paper);
    const auto& pages = paper.paperArray();
    for (size_t row = 0; row < pages.size(); ++row) {
        if (pages[row]->banci == shown)
            return int(row);
    }
    return -1;
}

// The edition picker (`date` false) or the date picker lying on the screen's view, if any.
inline std::shared_ptr<CommonPickerView> openPicker(PaperHomeViewController& paper, bool date)
{
    for (const auto& view : paper.view()->subviews()) {
        auto picker = std::dynamic_pointer_cast<CommonPickerView>(view);
        if (picker && bool(date ? static_cast<bool>(picker->datePicker) : static_cast<bool>(picker->pickerView)))
            return picker;
    }
    return nullptr;
}

// The list form lying over the page view, or null.
inline std::shared_ptr<PaperListViewController> listOver(PaperHomeViewController& paper)
{
    for (const auto& child : paper.childViewControllers()) {
        auto list = std::dynamic_pointer_cast<PaperListViewController>(child);
        if (list && list->isViewLoaded() && list->view()->superview() == paper.view())
            return list;
    }
    return nullptr;
}

}
