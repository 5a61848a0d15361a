/*
 * Shows the stored favourites in a table, with collectArray as the working copy that the rows, the
 * taps and the placeholder all read. viewDidLoad() builds the table, the swipe helper and the
 * placeholder once; each viewWillAppear() reads the store again and reloads. Deleting a row and
 * clearing the list follow one order: change the array, write it back, update the table, then
 * decide about the placeholder.
 */
#include "Account/CollectViewController.h"

#include "Model/Entity/MyCollectUnit.h"
#include "News/Lists/ItemTarget.h"
#include "Shell/Base/AppRouter.h"
#include "Views/ExpectionHandleView.h"
#include "Views/SwipeDeleteController.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// The table keeps the width of the phone it was laid out for.
constexpr double kTableWidth = 320;

}

CollectTableViewCell::CollectTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    const double width = ui::Screen::main().bounds().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameLabel = std::make_shared<ui::Label>(ui::Rect { 15, 0, width - 30, kRowHeight });
    nameLabel->setBackgroundColor(ui::Color::clearColor());
    nameLabel->setFont(ui::Font::systemFont(15));
    nameLabel->setTextColor(ui::Color::blackColor());
    nameLabel->setNumberOfLines(2);
    contentView()->addSubview(nameLabel);
    // Fills the last half point of the row, y 57.5 to 58, because the table's own separators are
    // switched off.
    auto line = std::make_shared<ui::View>(ui::Rect { 0, kRowHeight - 0.5, width, 0.5 });
    line->setBackgroundColor(ui::Color::fromRGB255(220, 220, 220));
    contentView()->addSubview(line);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
}

void CollectTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    // The selection style is None, so this colour is what shows the press; it has to be set back
    // to white when the press ends.
    contentView()->setBackgroundColor(highlighted ? ui::Color::fromRGB255(240, 240, 240) : ui::Color::whiteColor());
}

void CollectViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    showCommonNaiviTitleAction();
    collectArray.clear();
    const auto screen = ui::Screen::main().bounds();
    const double top = naviTitleView->frame().maxY();
    contentTableView = std::make_shared<ui::TableView>(ui::Rect { 0, top, kTableWidth, screen.height() - 64 });
    contentTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTableView->setTableHeaderView(std::make_shared<ui::View>(ui::Rect {}));
    contentTableView->setTableFooterView(std::make_shared<ui::View>(ui::Rect {}));
    auto self = std::static_pointer_cast<CollectViewController>(shared_from_this());
    contentTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    contentTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The helper is a member of this screen and keeps the callback, so a strong capture would make
    // the screen hold itself alive.
    std::weak_ptr<CollectViewController> weak = self;
    swipe = SwipeDeleteController::make(
        contentTableView, CollectTableViewCell::kRowHeight, [](const ui::IndexPath&) { return CollectTableViewCell::kRowHeight; },
        [weak](const ui::IndexPath& row) {
            if (auto list = weak.lock())
                list->deleteRow(row);
        });
    view()->addSubview(contentTableView);

    exview = ExpectionHandleView::instanseFromNib();
    exview->setFrame({ 0, top, screen.width(), screen.height() - 64 });
    exview->setBackgroundColor(ui::Color::whiteColor());
    exview->errLabel()->setText("暂无收藏内容");
    // Added after the table, so it covers the rows area whenever it is not hidden.
    view()->addSubview(exview);
}

void CollectViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    titleLabel->setText("我的收藏");
    swipe->observe(navigationController().get());
    // Appearing also happens when a screen pushed from here is popped, so a favourite removed
    // there is gone from the list on return.
    collectArray = MyCollectUnit::getAllCollect();
    showPlaceholderWhenEmpty();
    contentTableView->reloadData();
    if (statusView)
        statusView->setHidden(false);
    rightItemButton->setHidden(false);
    rightItemButton->setImage(ui::Image::named("collect_delete"));
}

void CollectViewController::viewWillDisappear(bool animated)
{
    // Undoes the observe() of viewWillAppear(); the two calls have to stay paired.
    swipe->stopObserving(navigationController().get());
    ParentController::viewWillDisappear(animated);
}

void CollectViewController::showPlaceholderWhenEmpty()
{
    exview->setHidden(!collectArray.empty());
}

std::shared_ptr<ui::TableViewCell> CollectViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // Null when no cell is free for reuse; the new cell's default identifier is the same
    // "CellCollect", so it can be found here later.
    auto cell = std::dynamic_pointer_cast<CollectTableViewCell>(tableView.dequeueReusableCell("CellCollect"));
    if (!cell)
        cell = std::make_shared<CollectTableViewCell>();
    // The table needs a cell back even for a row outside the array, so only the title is skipped.
    if (indexPath.row >= 0 && indexPath.row < int(collectArray.size()))
        cell->nameLabel->setText(collectArray[size_t(indexPath.row)]->title);
    return cell;
}

void CollectViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(collectArray.size()))
        return;
    auto navigation = navigationController();
    // The router turns the favourite into a target and the navigation controller carries the
    // screen, so a tap does nothing unless both exist.
    if (auto router = AppRouter::current(); router && navigation)
        ItemRouting::open(router->targetForFavourite(collectArray[size_t(indexPath.row)]), *navigation);
}

void CollectViewController::deleteRow(const ui::IndexPath& indexPath)
{
    // Erasing at an index outside the vector would be undefined behaviour, so such a row is
    // ignored.
    if (indexPath.row < 0 || indexPath.row >= int(collectArray.size()))
        return;
    // The array has to shrink before the table is told, because tableView_numberOfRowsInSection()
    // answers with its size. With three favourites, deleting row 1 leaves two in the array, and
    // the table then drops one row to match.
    collectArray.erase(collectArray.begin() + indexPath.row);
    (void)MyCollectUnit::reSetCollectArray(collectArray);
    contentTableView->deleteRowsAtIndexPaths({ indexPath }, ui::TableViewRowAnimation::Automatic);
    showPlaceholderWhenEmpty();
}

void CollectViewController::rightbuttonClicked()
{
    // With nothing to clear, no question is asked.
    if (collectArray.empty())
        return;
    auto self = std::static_pointer_cast<CollectViewController>(shared_from_this());
    auto alert = std::make_shared<ui::AlertView>(kClearTitle, "", std::static_pointer_cast<ui::AlertViewDelegate>(self), "取消",
        std::vector<std::string> { "确定" });
    alert->show();
}

void CollectViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index)
{
    // Index 0 is the cancel button "取消"; index 1 is the first of the other titles, "确定". Only that
    // one clears the list.
    if (index != 1)
        return;
    collectArray.clear();
    (void)MyCollectUnit::reSetCollectArray(collectArray);
    // All the rows go at once, so the table is reloaded instead of being given index paths to
    // delete.
    contentTableView->reloadData();
    showPlaceholderWhenEmpty();
}

void CollectViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
