#pragma once

#include "Model/Request/RequestSlot.h"
#include "Shell/ChooseAreaModel.h"
#include "Shell/Base/ChoosePersonAreaDelegate.h"
#include "Shell/Base/ParentController.h"
#include "Shell/ShellSettings.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ExpectionHandleView;
class PercentActivityView;
class WaitSingleError;

namespace ui {
class TableView;
}

// The city and county picker: the province's cities on the left, the counties of the marked
// city on the right, drawn from the local area table and refreshed from the server one level at
// a time. The table is read, and a reply read and stored, on the process's background queue, in
// the order asked (the cached lists before the reply, a failure behind both), and the lists are
// installed on the main loop. In home mode the choice becomes the app's area with "完成"; in
// profile mode (`choosePersonArea`) a tapped county goes back to the opener, which closes the
// picker.
class ChooseLocationViewController : public ParentController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kLocationCityChooseKey = ShellSettings::kCityChosenByHandKey;
    static constexpr const char* kFailureText = "连接失败，请检查网络";

    // Commits the choice as the app's area and closes (home mode).
    void commitAction();
    void rightbuttonClicked() override;
    void backButtonClicked() override { goback(); }
    // The retry of the connection-failure view.
    void failButtonClicked();

    void viewWillAppear(bool animated) override;

    // The loading view: in the area below the title bar at city level, in the county table after.
    void showLoadViewAction(bool show);
    void showPercentViewAction();
    void refreshFinishedAction();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 45; }
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    bool choosePersonArea = false;
    std::weak_ptr<ChoosePersonAreaDelegate> delegate;
    std::shared_ptr<ui::TableView> leftTable;
    std::shared_ptr<ui::TableView> rightTable;
    RequestSlot<MTRequest> dataReuqest;
    std::shared_ptr<ExpectionHandleView> noContentView;
    std::shared_ptr<WaitSingleError> waitviewrequestfail;
    std::shared_ptr<PercentActivityView> percentActiveView;
    // The lists and the choice; made when the view loads.
    std::optional<ChooseAreaModel> model;

protected:
    void viewDidLoad() override;

private:
    using Heard = std::function<void(ChooseLocationViewController&)>;

    std::shared_ptr<ChooseLocationViewController> self();
    // Starts loading the level of `model->upid`: its cached areas are read on the background
    // queue and drawn, and the server is asked.
    void localLoad();
    void cachedRead(ChooseAreaModel::Cached cached);
    void sendRequest();
    void received(ChooseAreaModel::ReplyLists reply);
    void failed();
    // Runs `job` on the background queue, one job after another; what it returns runs on the main
    // loop, unless the picker has gone or a newer load began meanwhile.
    void throughQueue(uint64_t load, std::function<Heard()> job);
    void showBothTables();
    void giveBack();

    // The newest load (a tap on a city whose counties are not known starts one): what was queued
    // for an older one is dropped, as the reply of a request replaced is never heard.
    uint64_t loadNumber = 0;
};
