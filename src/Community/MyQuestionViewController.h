#pragma once

#include "News/Lists/HomeTableViewController.h"

class LoginUnit;

// The questions the logged-in reader asked, each with its answer, page by page from
// "ask.php?m=mine", the first page stored per reader ("userid<uid>_"). It is a question list: the
// channel list's rows (the reply's "news" items, then the question cards), load-more footer,
// failure view, notices, read marks, opening of items and picture zoom into the gallery, under
// the home-style title bar of type 2 with a back button, without the search bar and the
// question bar.
class MyQuestionViewController : public HomeTableViewController {
public:
    static constexpr double kNoticeSeconds = 2.0;

    MyQuestionViewController();

    // The reader listed, taken at the first load and kept for the screen's life.
    std::shared_ptr<LoginUnit> userEntity;

    // "userid<uid>_<query>": the key of the reader's stored first page.
    static std::string cacheKey(int32_t uid, const std::string& query);
    // The API address of a page of the reader's questions.
    static std::string pageAddress(int pageNumber);

    void navLeftAction() override;
    void startLoadDataWithRollingWait() override;
    bool getDataFromLocal() override;
    void getDataFromNetwork() override;
    void showPercentViewAction() override;
    void showLoadViewAction() override;
    void installQuestionBar() override { }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void showEmptyTip() override;

private:
    void prepareRequest();
};
