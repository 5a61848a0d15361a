#pragma once

#include "Model/Request/RequestSlot.h"
#include "Shell/ChooseAreaModel.h"
#include "Shell/ChoosePersonAreaDelegate.h"
#include "Shell/ParentController.h"
#include "Shell/ShellSettings.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <optional>

class ExpectionHandleView;
class PercentActivityView;
class WaitSingleError;

namespace ui {
class TableView;
}

// The city and county picker: the province's cities on the left, the counties of the marked
// city on the right, drawn at once from the local area table and refreshed from the server one
// level at a time. In home mode the choice becomes the app's area with "完成"; in profile mode
// (`choosePersonArea`) a tapped county goes back to the opener, which closes the picker.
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
    std::shared_ptr<ChooseLocationViewController> self();
    // Draws the cached areas of the level being loaded, then asks the server.
    void localLoad();
    void sendRequest();
    void received(const std::string& body);
    void failed();
    void showBothTables();
    void giveBack();
};
