#include "tools/viewsheet/ViewSheet.h"

namespace viewsheet {

// One function per group, each in its own file of this folder.
void addPlatformViews(Sheet&); // PlatformViews.cpp
void addSmallViews(Sheet&); // SmallViews.cpp
void addFeedbackViews(Sheet&); // FeedbackViews.cpp
void addWebAndScrollViews(Sheet&); // WebAndScrollViews.cpp

const std::vector<Group>& groups()
{
    static const std::vector<Group> list {
        { "platform", addPlatformViews },
        { "views", addSmallViews },
        { "feedback", addFeedbackViews },
        { "web and scrolling", addWebAndScrollViews },
    };
    return list;
}

}
