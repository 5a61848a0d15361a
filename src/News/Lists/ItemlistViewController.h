#pragma once

#include "News/Lists/HomeViewController.h"

#include <memory>

class HomeTableViewController;
class NewsCatogoryEntity;

// One channel's list on a screen of its own, under the common title bar with the channel's name:
// a menu channel, a sub-category, or the news search (channel "-1"), which opens its search bar
// on its first appearance and loads nothing until a query is given. It is the home screen in
// single-list mode (the opener sets showOneView): none of the pager is built, and the list's
// gates and strip are answered as the home answers its pages'.
class ItemlistViewController : public HomeViewController {
public:
    static constexpr double kPercentHeight = 2.5;

    // --- Inputs, set before the push ---
    std::shared_ptr<NewsCatogoryEntity> categoryEntity;

    std::shared_ptr<HomeTableViewController> contentNewsView; // the embedded list
    bool firstLoad = false; // until the first appearance has passed

    void showPercentViewAction() override;
    void refreshFinishedAction() override;
    void showSearchAction_withAnimate(bool show, bool animate) override;
    void backButtonClicked() override;
    std::shared_ptr<HomeTableViewController> selectedPage() const override { return contentNewsView; }

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
};
