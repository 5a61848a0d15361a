/*
 * Keeps the reader's ordered channel list and runs the screen that edits it. The static part reads
 * the list from the user defaults, falls back to the database's default channels and merges in
 * server changes. On the screen, m_grid holds the order while gridItems and waitGridItems mirror
 * it as tiles: each edit changes the grid first, then the tiles and their indexes, then animates,
 * saves and tells the delegate. The add tile must stay last in gridItems, since the index
 * arithmetic depends on it.
 */
#include "News/Lists/BupViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/ModelArchiveClasses.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cstddef>

namespace {

// Rows of the channel table with this position are news channels; the others are menu entries.
constexpr int kNewsChannelPosition = 1;

// Compares by cid, because a stored channel and its database row are separate objects.
bool holdsChannel(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list, const std::string& cid)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& channel) { return channel->cid == cid; });
}

// Where a newly arrived default channel goes in a list of n channels: its disporder, but never
// past the last entry (so it lands before it); a negative disporder counts as past every index.
size_t insertionIndex(int32_t disporder, size_t n)
{
    if (n == 0)
        return 0;
    if (disporder < 0)
        return n - 1;
    // With n = 5, disporder 2 gives 2 and 9 gives 4, just before the last entry. With n = 1 the
    // result is 0.
    return std::min(static_cast<size_t>(disporder), n - 1);
}

}

// Each forumdatatype has its own list: type 2 is stored under the prefix followed by "2".
std::string BupViewController::subscribeKey(int forumdatatype)
{
    return std::string(kSubscribeKeyPrefix) + std::to_string(forumdatatype);
}

std::vector<std::shared_ptr<NewsCatogoryEntity>> BupViewController::storedSubscribe(int forumdatatype)
{
    // The archive classes are registered before anything is decoded, as they are before encoding
    // in the save.
    registerModelArchiveClasses();
    auto bytes = base::UserDefaults::standard().data(subscribeKey(forumdatatype));
    if (bytes.empty())
        return {};
    return base::KeyedArchive::unarchiveList<NewsCatogoryEntity>(bytes);
}

// The fallback is not written back, so the defaults are read afresh until a list is saved.
std::vector<std::shared_ptr<NewsCatogoryEntity>> BupViewController::readSubscribe(int forumdatatype)
{
    auto stored = storedSubscribe(forumdatatype);
    if (!stored.empty())
        return stored;

    auto defaults = DataBaseOperations::shareInst().getDefaultSubscribeAction();
    // A stable sort keeps the database's order among channels with equal disporder.
    std::stable_sort(defaults.begin(), defaults.end(),
        [](const auto& a, const auto& b) { return a->disporder < b->disporder; });
    for (auto& channel : defaults)
        channel->subscribed = true;
    return defaults;
}

void BupViewController::saveSubscribeForum_forumdatatype(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list,
    int forumdatatype)
{
    // An empty list is not written, so an earlier stored list stays in place. Readers could not
    // tell an empty one from none anyway.
    if (list.empty())
        return;
    registerModelArchiveClasses();
    auto& defaults = base::UserDefaults::standard();
    defaults.set(subscribeKey(forumdatatype), base::KeyedArchive::archiveList(list));
    // A failed write keeps the list in memory; the next successful write carries it.
    (void)defaults.synchronize();
}

// The result tells whether a stored list was found, not whether the write succeeded. With false
// nothing is written, and readSubscribe goes on supplying the defaults.
bool BupViewController::adjustData(int forumdatatype)
{
    auto stored = storedSubscribe(forumdatatype);
    if (stored.empty())
        return false;

    auto& database = DataBaseOperations::shareInst();
    const auto channels = database.getNewsCatogoryAction(kNewsChannelPosition);

    // Channels that still exist keep their place and their archived fields; only the name
    // follows the server.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> merged;
    for (auto& record : stored) {
        auto match = std::find_if(channels.begin(), channels.end(),
            [&](const auto& channel) { return channel->cid == record->cid; });
        // A channel gone from the table is dropped from the list by not being copied.
        if (match == channels.end())
            continue;
        record->typeName = (*match)->typeName;
        merged.push_back(record);
    }

    // Default channels that the previous synchronisation did not know yet. One the list already
    // holds (as after a lost record of known channels) stays where the user put it.
    for (const auto& channel : channels) {
        if (channel->is_menu != 1 || database.isExistsLastCategoryAction(channel->cid))
            continue;
        if (holdsChannel(merged, channel->cid))
            continue;
        // The size is taken anew for each insertion. With A, B, C stored and X and Y both at
        // disporder 9, X goes to index 2 and Y to 3, giving A, B, X, Y, C.
        merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(insertionIndex(channel->disporder, merged.size())),
            channel);
    }

    saveSubscribeForum_forumdatatype(merged, forumdatatype);
    return true;
}

void BupViewController::filterSubscribed(int forumdatatype)
{
    // Must run before the record of known channels is rewritten below; afterwards new channels
    // would already count as known and never be merged in.
    adjustData(forumdatatype);

    auto& database = DataBaseOperations::shareInst();
    const auto channels = database.getNewsCatogoryAction(kNewsChannelPosition);
    // All or nothing: a half-written record would make known channels count as new next time.
    (void)database.inTransaction([&](SqlDatabase&) {
        database.clearNewsLastCategoryAction();
        for (const auto& channel : channels)
            database.addNewsLastCategoryAction(channel->cid);
        return true;
    });
}

// Built on readSubscribe, so before the first save the default channels count as subscribed and
// are left out here too.
std::vector<std::shared_ptr<NewsCatogoryEntity>> BupViewController::filterWaitSubscribed(int forumdatatype) const
{
    const auto subscribed = readSubscribe(forumdatatype);
    auto channels = DataBaseOperations::shareInst().getNewsCatogoryAction(kNewsChannelPosition);
    std::erase_if(channels, [&](const auto& channel) { return holdsChannel(subscribed, channel->cid); });
    return channels;
}

// --- The screen ---

namespace {

const ui::Color kLockedColor = ui::Color::fromRGB255(212, 44, 44);
const ui::Color kHintColor = ui::Color::fromRGB255(169, 169, 169);
const ui::Color kPanelColor = ui::Color::fromRGB255(196, 196, 196);
constexpr double kHintHeight = 32;
constexpr double kPanelGap = 15;
constexpr double kPanelWidth = 320;

ui::Rect tileFrame(ui::Point origin)
{
    return { origin.x, origin.y, SubscriptionGrid::kTileWidth, SubscriptionGrid::kTileHeight };
}

void moveBy(ui::View& view, double dy)
{
    auto frame = view.frame();
    view.setFrame({ frame.minX(), frame.minY() + dy, frame.width(), frame.height() });
}

}

std::shared_ptr<BJGridItem> BupViewController::makeTile(const std::shared_ptr<NewsCatogoryEntity>& channel,
    bool subscribed, int index)
{
    auto tile = std::make_shared<BJGridItem>(channel->typeName);
    tile->delegate = std::dynamic_pointer_cast<BJGridItemDelegate>(shared_from_this());
    // The colour has no setter that repaints, so it is set before setSubscribed and setIndex,
    // which do.
    tile->lockedColor = kLockedColor;
    tile->setSubscribed(subscribed);
    tile->setIndex(index);
    return tile;
}

void BupViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    showCommonNaiviTitleAction();
    titleLabel->setText(kTitle);
    const double top = naviTitleView->frame().maxY();
    const auto bounds = view()->bounds();
    contentView = std::make_shared<ui::View>(ui::Rect { 0, top, ui::Screen::main().bounds().width(), bounds.height() - top });
    contentView->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(contentView);

    // From here on the grid is the authority on order; the two tile vectors must be changed in
    // step with it.
    m_grid = std::make_unique<SubscriptionGrid>(readSubscribe(forumdatatype), filterWaitSubscribed(forumdatatype));
    const auto& subscribed = m_grid->subscribed();
    for (size_t k = 0; k < subscribed.size(); ++k) {
        auto tile = makeTile(subscribed[k], true, int(k));
        gridItems.push_back(tile);
        contentView->addSubview(tile);
    }
    // The add tile sits right after the subscribed ones, so its index equals their number.
    // removeSubscribe and addSubscribe count on that.
    auto add = std::make_shared<BJGridItem>(tileFrame(SubscriptionGrid::slot(m_grid->addIndex())));
    add->delegate = std::dynamic_pointer_cast<BJGridItemDelegate>(shared_from_this());
    add->setIndex(int(m_grid->addIndex()));
    gridItems.push_back(add);
    contentView->addSubview(add);

    underSubscribeLabel = std::make_shared<ui::Label>(ui::Rect { 0, m_grid->hintTop(), bounds.width(), kHintHeight });
    underSubscribeLabel->setText(kHint);
    underSubscribeLabel->setTextAlignment(ui::TextAlignment::Center);
    underSubscribeLabel->setFont(ui::Font::systemFont(16));
    underSubscribeLabel->setTextColor(kHintColor);
    underSubscribeLabel->setBackgroundColor(ui::Color::clearColor());
    contentView->addSubview(underSubscribeLabel);

    // The panel begins 32 + 15 = 47 points below the top of the hint.
    const double panelTop = underSubscribeLabel->frame().maxY() + kPanelGap;
    waitSubscribeCover = std::make_shared<ui::View>(ui::Rect { 0, panelTop, kPanelWidth, ui::Screen::main().applicationFrame().height() + ParentController::kStatusStripHeight });
    waitSubscribeCover->setBackgroundColor(kPanelColor);
    // Goes in at the very back, so the hint and the tiles lie over the panel.
    contentView->insertSubviewAt(waitSubscribeCover, 0);

    const auto& others = m_grid->others();
    for (size_t k = 0; k < others.size(); ++k) {
        auto tile = makeTile(others[k], false, int(k));
        waitGridItems.push_back(tile);
        contentView->addSubview(tile);
    }
    // Name tiles are created at the origin and get their places here. The panel must exist by now,
    // since the waiting tiles are measured from its top.
    placeTiles();
}

void BupViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
}

void BupViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// The tile passed as except keeps its place, so that one being dragged is not pulled from under
// the finger.
void BupViewController::placeTiles(const BJGridItem* except)
{
    for (const auto& tile : gridItems) {
        if (tile.get() != except)
            tile->setFrame(tileFrame(SubscriptionGrid::slot(size_t(tile->index()))));
    }
    const double base = waitSubscribeCover ? waitSubscribeCover->frame().minY() : 0;
    for (const auto& tile : waitGridItems)
        tile->setFrame(tileFrame(SubscriptionGrid::slot(size_t(tile->index()), base)));
}

void BupViewController::saveAndTell()
{
    // Saved before the delegate is told, so a delegate that reads the stored list finds the new
    // one.
    saveSubscribeForum_forumdatatype(m_grid->subscribed(), forumdatatype);
    if (auto told = delegate.lock())
        told->subscribedForumsDidChanged();
}

// Adjusts the lower half of the screen when the grid reports a new height for the upper one. Hint,
// panel and waiting tiles move by the same distance, and as placeTiles measures from the panel's
// top, later placements agree with the shift.
void BupViewController::changeInterval()
{
    const double shift = m_grid->changeInterval();
    if (shift == 0)
        return;
    ui::View::animate(kMoveDuration, [this, shift] {
        for (const auto& tile : waitGridItems)
            moveBy(*tile, shift);
        moveBy(*underSubscribeLabel, shift);
        moveBy(*waitSubscribeCover, shift);
    });
}

// Removes tile i from one vector and closes the gap: taking 1 out of four turns indexes 2 and 3
// into 1 and 2. In gridItems this also moves the add tile back by one. The caller must put the
// returned tile into the other vector.
std::shared_ptr<BJGridItem> BupViewController::takeTile(std::vector<std::shared_ptr<BJGridItem>>& tiles, size_t i)
{
    auto tile = tiles[i];
    tiles.erase(tiles.begin() + std::ptrdiff_t(i));
    for (size_t k = i; k < tiles.size(); ++k)
        tiles[k]->setIndex(int(k));
    ui::View::animate(kMoveDuration, [this, tile] { placeTiles(tile.get()); });
    return tile;
}

void BupViewController::settleTiles()
{
    // The controller may be gone when the animation ends, so the completion checks the weak
    // pointer before using this. The lower half shifts only after the tiles have settled, while
    // saving does not wait.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(kMoveDuration, [this] { placeTiles(); }, [weak, this](bool) {
        if (weak.lock())
            changeInterval();
    });
    saveAndTell();
}

void BupViewController::gridItemDidClicked(BJGridItem& item)
{
    // The add tile subscribes the first waiting channel and does nothing when none is left.
    if (item.isAddTile()) {
        if (!waitGridItems.empty())
            addSubscribe(0);
    } else if (item.subscribed()) {
        removeSubscribe(size_t(item.index()));
    } else {
        addSubscribe(size_t(item.index()));
    }
}

void BupViewController::removeSubscribe(size_t i)
{
    // The last entry is the add tile, which cannot be removed. It is in gridItems from viewDidLoad
    // on, so the subtraction does not wrap below zero.
    if (i >= gridItems.size() - 1)
        return;
    // The cid is read first because the entry leaves this position once the grid removes it.
    const std::string cid = m_grid->subscribed()[i]->cid;
    // If the grid refuses, tiles, database and stored list all stay as they were.
    if (!m_grid->remove(i))
        return;
    auto tile = takeTile(gridItems, i);
    DataBaseOperations::shareInst().addNewUnSubcribeInfo(cid);

    tile->setSubscribed(false);
    // The tile joins the front of the waiting ones, so the others are renumbered from 1.
    tile->setIndex(0);
    waitGridItems.insert(waitGridItems.begin(), tile);
    for (size_t k = 1; k < waitGridItems.size(); ++k)
        waitGridItems[k]->setIndex(int(k));
    settleTiles();
}

void BupViewController::addSubscribe(size_t j)
{
    if (j >= waitGridItems.size())
        return;
    const std::string cid = m_grid->others()[j]->cid;
    if (!m_grid->subscribe(j))
        return;
    auto tile = takeTile(waitGridItems, j);
    DataBaseOperations::shareInst().deleteUnSubcribeInfo(cid);

    auto add = gridItems.back();
    // The new tile takes the add tile's slot and pushes it on by one: with four subscribed, the
    // tile gets 4 and the add tile 5. Inserting at n keeps the add tile last.
    const size_t n = size_t(add->index());
    add->setIndex(int(n + 1));
    tile->setSubscribed(true);
    tile->setIndex(int(n));
    gridItems.insert(gridItems.begin() + std::ptrdiff_t(n), tile);
    settleTiles();
}

void BupViewController::gridItemDidMoved_withLocation_moveGestureRecognizer(BJGridItem& item, ui::Point grab,
    ui::GestureRecognizer& recognizer)
{
    // The finger is read in contentView's coordinates, in which the slots are also laid out.
    const ui::Point finger = recognizer.locationInView(contentView.get());
    auto frame = item.frame();
    // Places the tile's corner at finger minus grab: a finger at (100, 80) with grab (10, 6) puts
    // it at (90, 74).
    item.setCenter({ finger.x - grab.x + frame.width() / 2, finger.y - grab.y + frame.height() / 2 });
    contentView->bringSubviewToFront(&item);
    // A move updates the item's index, so the next event is compared with the slot it holds by
    // then.
    if (auto target = m_grid->moveTarget(finger, size_t(item.index())))
        newPositionArray_toIndex(size_t(item.index()), *target);
}

void BupViewController::gridItemDidEndMoved_withLocation_moveGestureRecognizer(BJGridItem& item, ui::Point,
    ui::GestureRecognizer& recognizer)
{
    const ui::Point finger = recognizer.locationInView(contentView.get());
    // Nothing is saved on release, because each reorder during the drag has already been saved.
    slideToSlot(item, m_grid->releaseSlot(finger, size_t(item.index())));
}

void BupViewController::slideToSlot(BJGridItem& item, size_t slot)
{
    const ui::Point origin = SubscriptionGrid::slot(slot);
    ui::View::animate(kMoveDuration, [&item, origin] {
        item.setCenter({ origin.x + SubscriptionGrid::kTileWidth / 2, origin.y + SubscriptionGrid::kTileHeight / 2 });
    });
}

// The target index counts after the tile is taken out: moving 1 to 3 in A, B, C, D gives A, C, D,
// B. The grid may refuse, and then nothing changes.
void BupViewController::newPositionArray_toIndex(size_t from, size_t to)
{
    if (!m_grid->move(from, to))
        return;
    auto tile = gridItems[from];
    gridItems.erase(gridItems.begin() + std::ptrdiff_t(from));
    gridItems.insert(gridItems.begin() + std::ptrdiff_t(to), tile);
    for (size_t k = 0; k < gridItems.size(); ++k)
        gridItems[k]->setIndex(int(k));
    // The moved tile is left out, since the finger still holds it; slideToSlot brings it into
    // place on release.
    ui::View::animate(kMoveDuration, [this, tile] { placeTiles(tile.get()); });
    saveAndTell();
}
