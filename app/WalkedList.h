#pragma once

#include "News/Lists/HomeTableViewController.h"
#include "app/WalkParts.h"

namespace walkpart {

// A news list the walk drives: it counts the replies it handled, stored or from the server.
class WalkedList : public HomeTableViewController {
public:
    int networkReplies = 0;
    int failures = 0;
    void getdataDidFinished(const std::shared_ptr<HttpBase>& request) override
    {
        HomeTableViewController::getdataDidFinished(request);
        if (getdataFromNetwork)
            ++networkReplies;
    }
    void getdataDidFailed(const std::shared_ptr<HttpBase>& request) override
    {
        HomeTableViewController::getdataDidFailed(request);
        ++failures;
    }
};

}
