#pragma once

#include "News/Lists/HomeTableViewController.h"

// The reader's own questions, a list screen pushed from a question channel.
//
// Stand-in until the community screens are built: it takes over the news list's loading and
// lists nothing.
class MyQuestionViewController : public HomeTableViewController {
public:
    void startLoadDataWithRollingWait() override { }
    void getData() override { }
    void getMoreData() override { }
};
