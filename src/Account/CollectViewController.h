#pragma once

#include "Shell/Base/ParentController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <vector>

class ExpectionHandleView;
class MyCollectUnit;
class SwipeDeleteController;
namespace ui { class Label; }

// One favourite: its title in up to two lines over a thin line; grey while pressed.
class CollectTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 58;
    explicit CollectTableViewCell(std::string reuseIdentifier = "CellCollect");
    std::shared_ptr<ui::Label> nameLabel;
    void setHighlighted(bool highlighted, bool animated = false) override;
};

// "我的收藏": the reader's favourites, one title per row in stored order. A row opens its article,
// printed-paper article or web page; a leftward swipe uncovers "删除"; the title bar's right
// button clears the list after a confirmation. Refilled from the store on every appearance.
class CollectViewController : public ParentController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::AlertViewDelegate {
public:
    static constexpr const char* kClearTitle = "是否清空所有收藏内容";

    std::vector<std::shared_ptr<MyCollectUnit>> collectArray;
    std::shared_ptr<ui::TableView> contentTableView;
    std::shared_ptr<ExpectionHandleView> exview; // "暂无收藏内容", shown exactly when empty
    std::shared_ptr<SwipeDeleteController> swipe;

    void rightbuttonClicked() override;
    void backButtonClicked() override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // Removes the row's favourite, writes the list back and deletes the row.
    void deleteRow(const ui::IndexPath& indexPath);

    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return int(collectArray.size()); }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return CollectTableViewCell::kRowHeight; }
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showPlaceholderWhenEmpty();
};
