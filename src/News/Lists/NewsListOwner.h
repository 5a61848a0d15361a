#pragma once

#include "News/Lists/SearchSlide.h"

// What a news list asks of the screen that holds it (its `par`: the home pager, the single-list
// screen, or the list itself when it stands on its own): the progress strip, the login gate, the
// mark that the reader was sent to profile completion, and the title bar's slide around the
// search mode.
class NewsListOwner : public SearchSlideOwner {
public:
    virtual void showPercentViewAction() = 0;
    virtual void refreshFinishedAction() = 0;
    virtual void gotoLoginVCAction() = 0;
    // Set when a "no_rights" reply sent the reader to profile completion: when the screen next
    // appears without the profile completed, it closes.
    virtual void setGoCommitInfo(bool value) = 0;
};
