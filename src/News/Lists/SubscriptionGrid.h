#pragma once

#include "platform/gfx/Point.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class NewsCatogoryEntity;

// The subscription editor's lists and tile places, without views: the subscribed channels
// (followed by the add tile), the other channels, and the top of the hint under the subscribed
// grid, below which the rest of the screen hangs. Every operation answers what it changed so
// that the screen can move the tiles; the screen saves `subscribed` after each change.
class SubscriptionGrid {
public:
    using Channels = std::vector<std::shared_ptr<NewsCatogoryEntity>>;

    static constexpr double kLeft = 7;
    static constexpr double kStepX = 78;
    static constexpr double kStepY = 45;
    static constexpr double kTop = 10;
    static constexpr double kTileWidth = 72;
    static constexpr double kTileHeight = 36;
    static constexpr size_t kColumns = 4;
    // The hint lies this far below the add tile.
    static constexpr double kHintGap = 10;

    // Slot k of a grid whose top is `base`.
    static ui::Point slot(size_t k, double base = 0);
    // The slot under a finger at `location` in the content view, or none when it lies outside
    // the slots of the subscribed grid and its add tile.
    static std::optional<size_t> slotAt(ui::Point location, size_t slots);

    SubscriptionGrid(Channels subscribed, Channels others);

    const Channels& subscribed() const { return m_subscribed; }
    const Channels& others() const { return m_others; }
    // The add tile follows the subscribed tiles.
    size_t addIndex() const { return m_subscribed.size(); }
    // Where the hint lies: 10 pt under the add tile once the spacing is adjusted.
    double hintTop() const { return m_hintTop; }

    // A tap on subscribed tile i moves its channel to the front of the others; the first tile
    // is locked. False when nothing changed.
    bool remove(size_t i);
    // A tap on other tile j appends its channel to the subscription. False when nothing changed.
    bool subscribe(size_t j);
    // The add tile subscribes the first other channel, when there is one.
    bool subscribeFirst() { return subscribe(0); }
    // Where a dragged subscribed tile would go with the finger at `location`: none outside the
    // grid, over the add tile or over its own slot.
    std::optional<size_t> moveTarget(ui::Point location, size_t from) const;
    // The slot a dragged tile settles in on release: the target, or its own.
    size_t releaseSlot(ui::Point location, size_t from) const;
    // Moves subscribed channel `from` to `to`, the others between shifting. False when nothing
    // changed.
    bool move(size_t from, size_t to);
    // Brings the hint back to 10 pt under the add tile; answers how far the hint and everything
    // under it move (45 pt up or down when the add tile changed rows).
    double changeInterval();

private:
    Channels m_subscribed;
    Channels m_others;
    double m_hintTop;
};
