/*
 * Keeps the subscribed and other channels in order and converts between list positions and tile
 * places. A drag passes through moveTarget or releaseSlot to find a slot, and then through move to
 * reorder the list. After an operation changes the number of subscribed tiles, changeInterval
 * tells how far the content below must shift.
 */
#include "News/Lists/SubscriptionGrid.h"

#include "Model/Entity/NewsCatogoryEntity.h"

#include <cmath>

ui::Point SubscriptionGrid::slot(size_t k, double base)
{
    // Slot 5 lies in column 1 of row 1, so with base 0 its origin is (7 + 78, 10 + 45) = (85, 55).
    return { kLeft + kStepX * double(k % kColumns), base + kTop + kStepY * double(k / kColumns) };
}

std::optional<size_t> SubscriptionGrid::slotAt(ui::Point location, size_t slots)
{
    const double column = std::trunc(location.x / kStepX);
    const double row = std::trunc(location.y / kStepY);
    const double index = column + double(kColumns) * row;
    // The range is checked while the index is still a double, because converting a negative one to
    // size_t is undefined. A finger at (170, 50) gives column 2, row 1 and index 6, which needs at
    // least 7 slots.
    if (index < 0 || index >= double(slots))
        return std::nullopt;
    return size_t(index);
}

SubscriptionGrid::SubscriptionGrid(Channels subscribed, Channels others)
    : m_subscribed(std::move(subscribed))
    , m_others(std::move(others))
    , m_hintTop(slot(addIndex()).y + kTileHeight + kHintGap)
{
}

bool SubscriptionGrid::remove(size_t i)
{
    if (i == 0 || i >= m_subscribed.size())
        return false;
    auto channel = m_subscribed[i];
    m_subscribed.erase(m_subscribed.begin() + std::ptrdiff_t(i));
    channel->subscribed = false;
    m_others.insert(m_others.begin(), channel);
    return true;
}

bool SubscriptionGrid::subscribe(size_t j)
{
    if (j >= m_others.size())
        return false;
    auto channel = m_others[j];
    m_others.erase(m_others.begin() + std::ptrdiff_t(j));
    channel->subscribed = true;
    m_subscribed.push_back(channel);
    return true;
}

std::optional<size_t> SubscriptionGrid::moveTarget(ui::Point location, size_t from) const
{
    auto target = slotAt(location, m_subscribed.size() + 1);
    if (!target || *target == from || *target == addIndex())
        return std::nullopt;
    return target;
}

size_t SubscriptionGrid::releaseSlot(ui::Point location, size_t from) const
{
    auto target = slotAt(location, m_subscribed.size() + 1);
    return target && *target != addIndex() ? *target : from;
}

bool SubscriptionGrid::move(size_t from, size_t to)
{
    if (from == to || from >= m_subscribed.size() || to >= m_subscribed.size())
        return false;
    auto channel = m_subscribed[from];
    m_subscribed.erase(m_subscribed.begin() + std::ptrdiff_t(from));
    // `to` is the final position: moving 1 to 3 in A, B, C, D first leaves A, C, D and then gives
    // A, C, D, B.
    m_subscribed.insert(m_subscribed.begin() + std::ptrdiff_t(to), channel);
    return true;
}

double SubscriptionGrid::changeInterval()
{
    const double wanted = slot(addIndex()).y + kTileHeight + kHintGap;
    // Going from 3 to 4 subscribed tiles wraps the add tile, so the hint goes from 56 to 101 and
    // the answer is 45; a second call answers 0.
    const double shift = wanted - m_hintTop;
    m_hintTop = wanted;
    return shift;
}
