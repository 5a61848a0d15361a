#pragma once

#include "Model/Request/HttpMessage.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ParentController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

class ExpectionHandleView;
class MyMessageUnit;
class SwipeDeleteController;

// "我的消息": the logged-in reader's inbox, newest first, shown from the store at once and
// refreshed from the server's message list on every appearance (one fetch at a time). A tap opens the message and
// marks it read; a leftward swipe uncovers "删除"; the title bar's right button clears the
// reader's messages after a confirmation. Leaving by the drag-back marks every message read.
// A scene of the main storyboard ("mymessagevc").
class MyMessageViewController : public ParentController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::AlertViewDelegate {
public:
    static constexpr const char* kSceneId = "mymessagevc";
    static constexpr const char* kClearTitle = "是否清空所有消息";
    static constexpr double kRestingButtonHeight = 87;

    // The height of a message's row: its text in bold 17 at width 294, + 10, + 36.
    static double rowHeight(const MyMessageUnit& message);

    RequestSlot<HttpMessage> httpmsg; // dropped with the screen
    std::vector<std::shared_ptr<MyMessageUnit>> messageArray;
    std::shared_ptr<ExpectionHandleView> exview; // "暂无推送消息"
    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<SwipeDeleteController> swipe;

    // Asks the server for new messages, unless the screen's fetch is still under way: its reply
    // refreshes the rows all the same, and a second transfer beside it would fetch and merge the
    // whole list again.
    void getdata();
    // The fetch's reply: the rows read again. A failure changes nothing.
    void getdataDidFinished();
    void navRightAction() override;
    void rightbuttonClicked() override { navRightAction(); }
    void backButtonClicked() override;
    void viewWillClose() override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // Clears the reader's messages (others' stay).
    void clearAll();
    // Removes the row's message from the list and the store and deletes the row.
    void deleteRow(const ui::IndexPath& indexPath);
    // Marks the message read and opens it.
    void stretchWork(const std::shared_ptr<MyMessageUnit>& message);

    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return int(messageArray.size()); }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showRows();

    bool m_fetching = false; // the fetch is under way
};
