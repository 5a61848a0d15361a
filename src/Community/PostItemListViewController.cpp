/*
 * Offers stored categories in a modal table and reports the one chosen. The categories are read
 * once, in viewDidLoad, so currentCid must be set before the view loads. The resulting m_dataArray
 * supplies the row count, the row texts and the object handed to the delegate. A row tap and the
 * cancel button both dismiss the screen, but only the tap calls the delegate.
 */
#include "Community/PostItemListViewController.h"

#include "Community/ComposerTitleBar.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Views/ExpectionHandleView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {

// A row naming one category.
class CategoryCell : public ui::TableViewCell {
public:
    // Everything but the text is set here once, so a reused cell needs only a new name.
    explicit CategoryCell(const std::string& identifier)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, identifier)
    {
        contentView()->setBackgroundColor(ui::Color::clearColor());
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // From y 10 to 48, which leaves 10 pt above and below in a 58-pt row.
        name = std::make_shared<ui::Label>(ui::Rect { 12, 10, 200, 38 });
        name->setFont(ui::Font::systemFont(15));
        name->setTextColor(ui::Color::fromRGB255(58, 58, 58));
        name->setTextAlignment(ui::TextAlignment::Left);
        contentView()->addSubview(name);
    }

    std::shared_ptr<ui::Label> name;
};

}

void PostItemListViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    const ui::Size screen = ui::Screen::main().bounds().size;
    view()->setBackgroundColor(ComposerTitleBar::background());

    m_contentTableView = std::make_shared<ui::TableView>(ui::Rect { 0, ComposerTitleBar::kHeight, screen.width, screen.height - ComposerTitleBar::kHeight });
    m_contentTableView->setSeparatorColor(ui::Color::fromRGB255(211, 211, 211));
    m_contentTableView->setTableHeaderView(std::make_shared<ui::View>());
    m_contentTableView->setTableFooterView(std::make_shared<ui::View>());
    m_contentTableView->setRowHeight(kRowHeight);
    auto self = std::static_pointer_cast<PostItemListViewController>(shared_from_this());
    m_contentTableView->setDataSource(self);
    m_contentTableView->setDelegate(self);
    view()->addSubview(m_contentTableView);

    auto bar = ComposerTitleBar::make(screen.width, "选择类型", ui::Font::boldSystemFont(22), ui::Color::fromRGB255(212, 44, 44));
    // The button sits in the screen's own view tree, so its handler holds the screen weakly; a
    // strong pointer would keep the screen alive through its own button.
    std::weak_ptr<PostItemListViewController> weak = self;
    bar.cancelButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto list = weak.lock())
            list->dismissViewControllerAnimated(true);
    });
    // The bar struct is a local; once it goes out of scope, the view tree is what keeps the bar's
    // view.
    view()->addSubview(bar.view);

    m_dataArray = DataBaseOperations::shareInst().getAskCatsInfoAction(currentCid);
    if (m_dataArray.empty()) {
        m_noContentView = ExpectionHandleView::instanseFromNib();
        // The frame is in the table's coordinates, so it starts at y 0 and not below the bar. The
        // view is made only for an empty list; otherwise m_noContentView stays null.
        m_noContentView->setFrame({ 0, 0, screen.width, screen.height - ComposerTitleBar::kHeight });
        m_noContentView->setBackgroundColor(ui::Color::clearColor());
        m_noContentView->errLabel()->setText("暂无内容");
        m_contentTableView->addSubview(m_noContentView);
    }
    // The data source was set before the categories were read, so the table has to ask again.
    m_contentTableView->reloadData();
}

void PostItemListViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView) {
        // The table and the bar were added in viewDidLoad and could lie over the status view, so
        // it is raised on each appearance.
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
}

int PostItemListViewController::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    return int(m_dataArray.size());
}

std::shared_ptr<ui::TableViewCell> PostItemListViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<CategoryCell>(tableView.dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<CategoryCell>(kCellIdentifier);
    // A row out of range still returns a cell, only without a new text.
    if (indexPath.row >= 0 && indexPath.row < int(m_dataArray.size()))
        cell->name->setText(m_dataArray[size_t(indexPath.row)]->catname);
    return cell;
}

void PostItemListViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(m_dataArray.size()))
        return;
    // The delegate is held weakly: if it is gone, the choice is dropped and the list still closes.
    // It is told before the dismissal starts.
    if (auto target = delegate.lock())
        target->topicSelectAction(m_dataArray[size_t(indexPath.row)]);
    dismissViewControllerAnimated(true);
}
