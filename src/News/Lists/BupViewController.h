#pragma once

#include "News/Lists/BJGridItem.h"
#include "News/Lists/SubscriptionGrid.h"
#include "Shell/Base/ParentController.h"

#include <memory>
#include <string>
#include <vector>

class NewsCatogoryEntity;

namespace ui {
class Label;
}

// Told by the editor after every change of the subscription.
class BUPOViewControllerDelegate {
public:
    virtual ~BUPOViewControllerDelegate() = default;
    virtual void subscribedForumsDidChanged() = 0;
};

// The channel subscription editor and the stored subscription it edits: the user's ordered list
// of news channels, kept per list type (0 is the home's) in the user-defaults store as a keyed
// archive under "NewsSubscribeForum" followed by the list type. Nothing is stored until the
// editor saves for the first time; until then the default subscription of the channel table
// applies. After every channel synchronisation the stored list is brought in line with the new
// channel table (filterSubscribed); the class-level operations need no screen.
//
// The screen shows the subscribed channels as a grid of name tiles followed by an add tile, and
// below a grey panel the other news channels. A tap on a subscribed tile moves it to the front of
// the others, a tap on another tile (or on the add tile, which takes the first of them) appends
// it; a long press lifts a subscribed tile to drag it to a new place. The first tile is locked.
// Every change is saved at once and reported to the delegate. Main thread only.
class BupViewController : public ParentController, public BJGridItemDelegate {
public:
    static constexpr const char* kSceneId = "bupviewcontroller";
    static constexpr const char* kTitle = "订阅栏目";
    static constexpr const char* kHint = "点击添加 长按排序";
    static constexpr double kMoveDuration = 0.2;
    static constexpr const char* kSubscribeKeyPrefix = "NewsSubscribeForum";

    // "NewsSubscribeForum" followed by the list type in decimal.
    static std::string subscribeKey(int forumdatatype);

    // The stored list as archived, when it holds at least one channel; otherwise the default
    // subscription: the news channels subscribed by default, by disporder ascending (channels of
    // equal disporder in table order), each marked subscribed. Empty when there is neither.
    // Writes nothing.
    static std::vector<std::shared_ptr<NewsCatogoryEntity>> readSubscribe(int forumdatatype);

    // Stores the list and writes the settings file at once; an empty list stores nothing and
    // keeps what was stored.
    static void saveSubscribeForum_forumdatatype(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list,
        int forumdatatype);

    // After a synchronisation rewrote the channel table: merges the stored list (adjustData),
    // then records every current news channel id as known.
    static void filterSubscribed(int forumdatatype);

    // Merges a stored list with the channel table: stored channels that still exist stay, in
    // their order and with the server's name; a default channel that was not known at the
    // previous synchronisation is inserted at min(disporder, count - 1) unless the list already
    // holds it. The merged list is saved unless it is empty. False, changing nothing, when no
    // list is stored.
    static bool adjustData(int forumdatatype);

    // Every news channel, in table order, that the subscription (readSubscribe) lacks.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> filterWaitSubscribed(int forumdatatype) const;

    // --- The screen ---
    int forumdatatype = 0; // input: the list type edited
    std::weak_ptr<BUPOViewControllerDelegate> delegate; // input

    void backButtonClicked() override;
    void gridItemDidClicked(BJGridItem& item) override;
    void gridItemDidMoved_withLocation_moveGestureRecognizer(BJGridItem& item, ui::Point grab,
        ui::GestureRecognizer& recognizer) override;
    void gridItemDidEndMoved_withLocation_moveGestureRecognizer(BJGridItem& item, ui::Point location,
        ui::GestureRecognizer& recognizer) override;
    // The tile at f goes to t, the tiles between make room; the dragged tile stays under the
    // finger until it is let go.
    void newPositionArray_toIndex(size_t from, size_t to);
    // A let-go tile slides to a slot of the subscribed grid.
    void slideToSlot(BJGridItem& item, size_t slot);

    const SubscriptionGrid& grid() const { return *m_grid; }
    std::vector<std::shared_ptr<BJGridItem>> gridItems; // subscribed tiles, then the add tile
    std::vector<std::shared_ptr<BJGridItem>> waitGridItems;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::Label> underSubscribeLabel;
    std::shared_ptr<ui::View> waitSubscribeCover;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void removeSubscribe(size_t i);
    void addSubscribe(size_t j);
    // Places every tile at the slot of its index; the others' grid hangs under the panel's top.
    void placeTiles(const BJGridItem* except = nullptr);
    void saveAndTell();
    // Takes tile i out of its grid; the later tiles move one slot back.
    std::shared_ptr<BJGridItem> takeTile(std::vector<std::shared_ptr<BJGridItem>>& tiles, size_t i);
    // The moved tile goes to its new slot, then the spacing follows; the change is saved.
    void settleTiles();
    void changeInterval();
    std::shared_ptr<BJGridItem> makeTile(const std::shared_ptr<NewsCatogoryEntity>& channel, bool subscribed, int index);
    std::unique_ptr<SubscriptionGrid> m_grid;

    // The list stored under the key, without falling back to the default; empty for none or an
    // unreadable archive.
    static std::vector<std::shared_ptr<NewsCatogoryEntity>> storedSubscribe(int forumdatatype);
};
