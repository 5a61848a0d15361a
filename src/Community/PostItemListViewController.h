#pragma once

#include "Shell/Base/ParentController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class AskCatsEntity;
class ExpectionHandleView;

namespace ui {
class TableView;
}

// Hears the category chosen in the category list.
class PostItemSelectDelegate {
public:
    virtual ~PostItemSelectDelegate() = default;
    virtual void topicSelectAction(const std::shared_ptr<AskCatsEntity>& category) = 0;
};

// The modal list of a question channel's categories, as the channel's question lists stored
// them; it never asks the server. A tapped row goes to the delegate and closes the list;
// "取消" only closes it. With no stored category the list says "暂无内容".
class PostItemListViewController : public ParentController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "ThreadCell";
    static constexpr double kRowHeight = 58;

    std::string currentCid;
    std::weak_ptr<PostItemSelectDelegate> delegate;

    const std::vector<std::shared_ptr<AskCatsEntity>>& dataArray() const { return m_dataArray; }
    const std::shared_ptr<ui::TableView>& contentTableView() const { return m_contentTableView; }
    const std::shared_ptr<ExpectionHandleView>& noContentView() const { return m_noContentView; }

    void viewWillAppear(bool animated) override;

    int tableView_numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    std::vector<std::shared_ptr<AskCatsEntity>> m_dataArray;
    std::shared_ptr<ui::TableView> m_contentTableView;
    std::shared_ptr<ExpectionHandleView> m_noContentView;
};
