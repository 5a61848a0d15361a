#pragma once

#include "Paper/PaperBottomBar.h"
#include "Paper/PaperTwoAreaDelegate.h"
#include "Shell/Base/TablePullFreshParentVC.h"

#include <memory>
#include <string>
#include <vector>

class PaperListDelegate;
class PaperlistEntity;
class PaperPickerPanel;

namespace ui {
class Label;
}

// The printed paper's list form: one section per edition, headed "01版：要闻", with the edition's
// first article as a picture row and the others as buttons two to a row, over the same bottom
// bar and pickers as the page view. It is not pushed: the page view lays its view over its own
// and feeds it the issue; the list reports what the reader does to the page view through its
// delegate. The page view calls `appear` each time it lays the list over.
class PaperListViewController : public TablePullFreshParentVC, public PaperTwoAreaDelegate {
public:
    static std::shared_ptr<PaperListViewController> initWithArray(std::vector<std::shared_ptr<PaperlistEntity>> pages);

    // Takes the pages (none empties the list), shows the current edition and the date, reloads
    // the table and puts the current edition at its top; stops the loading view.
    void reloadWithArray(std::vector<std::shared_ptr<PaperlistEntity>> pages);
    // Its appearance steps, run each time the page view lays it over: the current edition at the
    // top and the status strip shown.
    void appear();
    // Coming back to the list lying over the page view (from an article opened from it): the base
    // screen's steps, then its own appearance steps.
    void viewWillAppear(bool animated) override;
    // A load started from the list failed: its loading view stops and the reader is told.
    void loadFailed();

    void getData() override;
    void makeCurrentSectionAction(long section) override;
    void navLeftAction() override;
    void navRightAction() override;
    void clickedWithEntity(const std::shared_ptr<PaperAreaEntity>& area) override;
    void showLoadViewAction();

    void bannerButtonClicked();
    void periodButtonClicked();
    void pickerCloseButtonClicked();
    void pickerCommitButtonClicked();

    // --- The table ---
    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // --- Fields ---
    std::vector<std::shared_ptr<PaperlistEntity>> showArray;
    std::weak_ptr<PaperListDelegate> delegate;
    std::string showTime;
    int showBannerRow = 0;
    std::shared_ptr<ui::Label> bannerNumLabel;
    std::shared_ptr<ui::Label> periodLabel;
    // The bottom bar, which holds the two labels above and the buttons of the pickers.
    PaperBottomBar bottomBar;
    std::shared_ptr<PaperPickerPanel> pickers;

protected:
    void viewDidLoad() override;

private:
    void showBottomViewAction();
    void showBanner();
    void scrollToBanner();
    std::vector<std::string> bancis() const;
    std::shared_ptr<ui::TableViewCell> headerCell(ui::TableView& tableView, int section);

    // The list is being put at its current edition: the scroll reports no edition of its own.
    bool m_placing = false;
};
