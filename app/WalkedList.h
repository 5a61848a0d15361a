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

// Leaves screens of the home stack as a reader does until `screen` is on top (the root when null):
// drags each back with a finger, one slide right across the window, or taps the back button of its
// title bar when it does not drag back (a search screen); false when a screen stayed on top
// (WalkNewsList.cpp).
bool backTo(WalkReader& r, const std::shared_ptr<ui::ViewController>& screen);
// Scrolls the list's table by finger until the row's top meets the top of what the table shows,
// under its section's head, or comes as near as the content allows; false when it did not get
// there (WalkNewsList.cpp).
bool scrollRowToTop(WalkReader& r, HomeTableViewController& list, const ui::IndexPath& row);

}
