#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class CustomPageControl;
class NewsUnit;

namespace ui {
class ImageView;
class Label;
class ScrollView;
}

class SwitchScrollViewDelegate {
public:
    virtual ~SwitchScrollViewDelegate() = default;
    virtual void showAddsInfo(const std::shared_ptr<NewsUnit>& item) = 0;
};

// A paged carousel of focus pictures that wraps around endlessly: three pages side by side
// (previous, current, next) with the current one in the middle, a dot bar, a "current/total"
// counter and the item's title, advancing by itself every 3 s. A tap on a picture reports its
// item to the delegate. Only the middle page's picture loads when the carousel first shows: the
// pages beside it get theirs kNeighbourDelay later, or at once when a drag or a step moves it, so
// that the list's first screen decodes no picture it does not show.
//
// showType 0: focus pictures with the bottom shade, counter and caption; 1: the same without
// shade, counter and caption; 2: score pages of two items, no automatic step, no wrap by scrolling.
class SwitchScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kStepInterval = 3.0;
    // Well before the first step, long after the list's first screen is drawn.
    static constexpr double kNeighbourDelay = 1.0;

    // --- Decisions, kept apart from the views ---
    // The pages to go round: the items, or for score pages the items halved, rounded up.
    static int pageCount(int showType, int items);
    // -1 becomes the last page and the page count the first; other values stay.
    static int validPageValue(int showType, int items, int page);
    // Fewer than 2 items (3 for score pages) do not scroll.
    static bool scrolls(int showType, int items);
    static std::string counterText(int page, int pages);

    explicit SwitchScrollView(ui::Rect frame);

    int showType = 0;
    std::vector<std::shared_ptr<NewsUnit>> showArray;
    int currentPage = 0;
    std::weak_ptr<SwitchScrollViewDelegate> delegate;

    std::shared_ptr<ui::ScrollView> imageScrollView;
    std::vector<std::shared_ptr<ui::View>> addImageList;
    base::Timer refreshADViewTimer;
    std::shared_ptr<CustomPageControl> pageControl;
    std::shared_ptr<ui::View> pageBkView;
    std::shared_ptr<ui::Label> pageLabel;
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<ui::ImageView> shadeView;

    // Builds on first use, then shows the items from the first one.
    void refreshDataAction();
    void reloadDataAction();
    void getDisplayImagesWithCurpage(int page);
    std::shared_ptr<ui::View> pageAtIndex(int index);
    int validPageValue(int page) const { return validPageValue(showType, int(showArray.size()), page); }
    // The timer's step: on to the next page.
    void showNextAdAction();
    // Reports item `index` to the delegate; each page's button sends its own item's index, one
    // past the items or below them sends nothing.
    void advertisementTouched(int index);
    // Stops the timer; sent when dragging begins and when the view goes away.
    void viewRemoveAction();
    // Loads the pictures of the pages beside the middle one that have not loaded yet; from then
    // on every page loads its picture when it is made.
    void loadNeighbourPictures();

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void startTimer();
    void showCounter(int page);
    std::shared_ptr<SwitchScrollView> self();
    // A page for the item; without `loadPicture` its picture waits in m_waitingPictures.
    std::shared_ptr<ui::View> makePage(int index, bool loadPicture);
    struct WaitingPicture {
        std::weak_ptr<ui::ImageView> view;
        std::string url;
    };
    bool m_built = false;
    bool m_neighboursLoad = false;
    std::vector<WaitingPicture> m_waitingPictures;
    base::Timer m_neighbourTimer;
};
