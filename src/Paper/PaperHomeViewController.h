#pragma once

#include "Paper/PaperBottomBar.h"
#include "Paper/PaperIssueLoader.h"
#include "Paper/PaperListDelegate.h"
#include "Shell/Base/ParentController.h"
#include "Views/RivoRefreshTableHeaderDelegate.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class ExpectionHandleView;
class PaperAreaEntity;
class PaperItemView;
class PaperListViewController;
class PaperPickerPanel;
class PercentActivityView;
class RivoRefreshTableHeaderView;
class WaitSingleError;

namespace ui {
class GestureRecognizer;
class Label;
class ScrollView;
}

namespace testsupport {
class PaperHomeViewControllerTestApi;
}

// The printed paper: one issue as a vertical stack of page pictures, one page per edition, moved
// page by page, each page carrying its article areas as invisible polygons. A tap on an area
// highlights it and opens its article; a long press highlights it while held; a pull down past the
// top asks the server again. It opens on the latest issue; its loading is PaperIssueLoader's.
// Its bottom bar opens the edition and date pickers; its right title-bar button turns it over to
// the list form of the issue, which lies over it and reports back as its PaperListDelegate.
//
// Reached from the home's right title-bar button by a reader who is logged in.
class PaperHomeViewController : public ParentController,
                                public PaperIssueLoader::Screen,
                                public ui::ScrollViewDelegate,
                                public RivoRefreshTableHeaderDelegate,
                                public PaperListDelegate {
public:
    // The newspaper's name.
    static constexpr const char* kTitle = "岱川日报";
    static constexpr const char* kNoContent = "暂无内容";
    // The article opens this long after the tap that highlighted its area.
    static constexpr double kOpenDelay = 0.2;
    // The turn to the list form and back, and how long the navigation's black backdrop stays.
    static constexpr double kFlip = 1.0;
    static constexpr double kBackdrop = 1.2;

    // The newspaper's name across a title bar of the screen's width, over its buttons, which stay
    // usable; the list form shows it too.
    static std::shared_ptr<ui::Label> makeTitleLabel(double width);

    const std::shared_ptr<PaperIssueLoader>& loader() const { return m_loader; }
    const std::vector<std::shared_ptr<PaperlistEntity>>& paperArray() const { return m_loader->pages(); }
    // The horizontal view of the issue's pages.
    ui::ScrollView& pageScrollView() const { return *contentScrollView; }

    // --- Operations ---
    // Draws the issue held in paperArray: the first two pages, or the failure or no-content view.
    void showContentAction();
    // Builds page n when its slot is still empty.
    void loadScrollViewWithPage(int page);
    // Jumps to the edition at `index`, building it and its neighbours.
    void reSetBannerRowAction(int index) override;
    // Removes the drawn pages and forgets the issue.
    void clearView();
    void doneLoadingTableViewData();
    void failButtonClicked();
    // The highlight of an area while it is pressed.
    void buttonLongPressed(ui::GestureRecognizer& recognizer);
    // Highlights the tapped area, area `index` of page `page`, and opens its article kOpenDelay
    // later, once per tap.
    void tapAction(ui::GestureRecognizer& recognizer, int page, int index);
    void resumeAction(const std::shared_ptr<PaperAreaEntity>& area);
    // Opens the area's article on the navigation stack.
    void showEntityInfoAction(const PaperAreaEntity& area) override;

    void navLeftAction() override;
    // Turns over to the list form, when there are pages.
    void navRightAction() override;
    void viewWillAppear(bool animated) override;

    // --- The pickers ---
    void bannerButtonClicked();
    void periodButtonClicked();
    void pickerCloseButtonClicked();
    void pickerCommitButtonClicked();

    // --- What the list form asks ---
    void getDataAction_refresh(const std::string& day, bool refresh) override;
    void backAction(int kind) override;

    // --- The page view and its header ---
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging_willDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void rivoRefreshTableHeaderDidTriggerRefresh(int source) override;
    bool rivoRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return m_loader && m_loader->reloading(); }
    std::optional<base::Date> rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&) override;

    // --- What the loader asks ---
    void showIssue() override { showContentAction(); }
    void showProgressStrip(bool shown) override;
    void showLoadingView(bool shown) override;
    void showRetryView(bool shown) override;
    void showNotice(const std::string& text) override;
    void showDate(const std::string& day) override;
    void loadEnded() override { doneLoadingTableViewData(); }
    void pushProfileCompletion() override;
    void clearPages() override { clearView(); }

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    friend class testsupport::PaperHomeViewControllerTestApi;

    void showBottomViewAction();
    // Loads `day` afresh, its stored copy first.
    void loadDay(const std::string& day);
    void showBackdrop();
    // Removes the page containers from the page view; its header stays.
    void removePageViews();
    double pitch() const;
    void showBanner(int row);

    double paperHeight = 0;
    std::string banner = "01";
    int showRow = 0;
    std::shared_ptr<ui::ScrollView> contentScrollView;
    std::shared_ptr<RivoRefreshTableHeaderView> refreshHeaderView;
    std::shared_ptr<ui::Label> bannerNumLabel;
    std::shared_ptr<ui::Label> periodLabel;
    // The bottom bar, which holds the two labels above and the buttons of the pickers.
    PaperBottomBar bottomBar;
    // One slot per page: null until the page's container is built.
    std::vector<std::shared_ptr<ui::View>> scrollPages;
    std::shared_ptr<WaitSingleError> waitviewrequestfail;
    std::shared_ptr<PercentActivityView> percentActiveView;
    std::shared_ptr<ExpectionHandleView> noContentView;
    bool paperClicked = false;
    std::shared_ptr<PaperItemView> selectView;
    // 0 the edition picker is open, 1 the date picker.
    int pickerType = 0;
    std::shared_ptr<PaperPickerPanel> pickers;
    // 0 while the page view shows, 1 while the list form lies over it.
    int currentType = 0;
    // Made at the first turn to the list form and kept.
    std::shared_ptr<PaperListViewController> paperListVC;

    std::shared_ptr<PaperIssueLoader> m_loader;
    // The addresses of the page pictures shown so far: screen-sized, they leave the image cache's
    // memory when the paper leaves its navigation stack.
    std::set<std::string> m_pagePictures;
    base::Timer m_openTimer;
    base::Timer m_backdropTimer;
};
