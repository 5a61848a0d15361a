#pragma once

#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ParentController.h"
#include "Views/RivoRefreshTableHeaderDelegate.h"
#include "platform/base/Date.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

class MTRequest;
class NewsCatogoryEntity;
class PercentActivityView;
class RivoRefreshTableHeaderView;
class WaitSingleError;

namespace ui {
class Button;
class ImageView;
class Label;
}

// One icon of the sub-category grid: the picture, the name under it, and a button over both.
class SudokuItemView : public ui::View {
public:
    static constexpr double kWidth = 106;
    static constexpr double kHeight = 126;

    explicit SudokuItemView(ui::Rect frame);

    std::shared_ptr<ui::ImageView> itemImageView;
    std::shared_ptr<ui::Label> itemNamelabel;
    std::shared_ptr<ui::Button> itemButton;
};

// The sub-categories of one channel as a grid of icons, three to a row, under the common title
// bar with the channel's name. It shows the stored channels until the server's list arrives and
// can be pulled down to ask again; a tapped icon opens its sub-category on the single-list
// screen.
class SudokuViewController : public ParentController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public RivoRefreshTableHeaderDelegate {
public:
    static constexpr int kItemTagBase = 3000;
    static constexpr double kLineWidth = 0.5;

    // --- Decisions, kept apart from the views ---
    // The one row's height: 126 per row of three icons, plus 10; none without icons.
    static double gridHeight(size_t items);
    static ui::Rect itemFrame(size_t index);
    // The lines of the grid: across the top, after the icons of columns 0 and 1, under each full
    // row, and under a last row that is not full.
    static std::vector<ui::Rect> lineFrames(size_t items, double width);
    // The sub-categories of a reply, in its order; none for an unreadable or empty one.
    static std::vector<std::shared_ptr<NewsCatogoryEntity>> parseReply(const std::string& body);

    std::shared_ptr<NewsCatogoryEntity> categoryEntity; // the parent channel; set before the push
    std::vector<std::shared_ptr<NewsCatogoryEntity>> itemArray;
    std::shared_ptr<ui::TableView> contentTableView;
    std::shared_ptr<RivoRefreshTableHeaderView> refreshHeaderView;
    bool reloading = false;
    RequestSlot<MTRequest> dataRequest;
    std::shared_ptr<PercentActivityView> percentActiveView;
    std::shared_ptr<WaitSingleError> waitviewrequestfail;

    void startLoadDataWithRollingWait();
    void getDataFromLocal();
    void getDataAction();
    void doneLoadingTableViewData();
    // Opens the list of item `index`; each icon's button sends its own index.
    void itemButtonClicked(size_t index);
    void backButtonClicked() override;
    void failButtonClicked();

    // The replies of the latest grid request (a replaced one is never heard).
    void finishLoad_withData(const std::string& data);
    void errorLoad_withError();

    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return itemArray.empty() ? 0 : 1; }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return gridHeight(itemArray.size()); }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    void rivoRefreshTableHeaderDidTriggerRefresh(int source) override;
    bool rivoRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return reloading; }
    std::optional<base::Date> rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    void endWaits();
    // The rolling loading view, centred, letting touches through.
    void showRollingWait();
};
