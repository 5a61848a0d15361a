#pragma once

#include "News/Lists/SearchSlide.h"
#include "Shell/ParentController.h"

#include <memory>

class HomeTableViewController;
class NewsCatogoryEntity;
class PercentActivityView;

// One channel's list on a screen of its own, under the common title bar with the channel's name:
// a menu channel, a sub-category, or the news search (channel "-1"), which opens its search bar
// on its first appearance and loads nothing until a query is given.
class ItemlistViewController : public ParentController, public SearchSlideOwner {
public:
    static constexpr double kPercentHeight = 2.5;

    // --- Inputs, set before the push ---
    std::shared_ptr<NewsCatogoryEntity> categoryEntity;
    bool showOneView = false; // shown on its own, with its own title bar

    std::shared_ptr<HomeTableViewController> contentNewsView; // the embedded list
    bool firstLoad = false; // until the first appearance has passed
    std::shared_ptr<PercentActivityView> percentActiveView;

    void showPercentViewAction();
    void refreshFinishedAction();
    void showSearchAction_withAnimate(bool show, bool animate) override;
    void backButtonClicked() override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
};
