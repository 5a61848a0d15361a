/*
 * Keeps the list of registered actions and turns a touch, from began to ended or cancelled, into
 * highlight changes, tracking hooks and events. touchBegan records the touch, and the later calls
 * act only on what it recorded. Ending, cancelling and disabling lower m_touching before they call
 * a hook or an action, so code that calls back into the control finds the touch already over.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

void Control::addTarget(const void* owner, ControlEvent event, Action action)
{
    if (action)
        m_targets.push_back({ owner, event, std::move(action) });
}

void Control::removeTarget(const void* owner, ControlEvent event)
{
    std::erase_if(m_targets, [&](const Target& t) { return t.owner == owner && t.event == event; });
}

void Control::removeTarget(const void* owner)
{
    std::erase_if(m_targets, [&](const Target& t) { return t.owner == owner; });
}

size_t Control::actionCount(ControlEvent event) const
{
    return size_t(std::count_if(m_targets.begin(), m_targets.end(), [&](const Target& t) { return t.event == event; }));
}

void Control::sendActions(ControlEvent event)
{
    auto self = weak_from_this().lock(); // an action may drop the last other reference
    // Copy first: an action may add or remove targets.
    std::vector<Action> actions;
    for (const Target& t : m_targets) {
        if (t.event == event)
            actions.push_back(t.action);
    }
    for (auto& action : actions)
        action();
}

// The flags combine: a control both highlighted (1) and selected (4) gives 5.
unsigned Control::state() const
{
    unsigned state = ControlStateNormal;
    if (m_highlighted)
        state |= ControlStateHighlighted;
    if (!m_enabled)
        state |= ControlStateDisabled;
    if (m_selected)
        state |= ControlStateSelected;
    return state;
}

void Control::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Without a touch in progress a highlight set from code stays as it is.
    if (enabled || !m_touching)
        return;
    // A hook or an override of setHighlighted may drop the last outside reference, so the control
    // holds itself until the end.
    auto self = weak_from_this().lock();
    m_touching = false;
    if (m_tracking)
        cancelTracking();
    m_tracking = false;
    setHighlighted(false);
}

void Control::touchBegan(Point point, int tapCount)
{
    if (!m_enabled)
        return;
    auto self = weak_from_this().lock();
    m_touching = true;
    m_touchInside = true;
    m_touchWindow = window();
    // Kept apart from the weak pointer, which reads the same for a control that had no window and
    // for a window since destroyed.
    m_touchBeganInWindow = !m_touchWindow.expired();
    m_tracking = beginTracking(point);
    setHighlighted(true);
    // A second tap sends TouchDownRepeat alone, not TouchDown as well.
    sendActions(tapCount > 1 ? ControlEvent::TouchDownRepeat : ControlEvent::TouchDown);
}

void Control::touchMoved(Point point)
{
    if (!m_enabled || !m_touching)
        return;
    // Taken out of the window it was touched in: the touch ends as cancelled.
    if (m_touchBeganInWindow && (!window() || window() != m_touchWindow.lock())) {
        touchCancelled();
        return;
    }
    m_touchInside = pointInside(point);
    setHighlighted(m_touchInside);
    // Once this turns false the hook is not asked again, and touchEnded skips endTracking.
    if (m_tracking)
        m_tracking = continueTracking(point);
}

void Control::touchEnded(Point point)
{
    auto self = weak_from_this().lock();
    if (m_touching && m_touchBeganInWindow && (!window() || window() != m_touchWindow.lock())) {
        touchCancelled();
        return;
    }
    bool touching = m_touching && m_enabled;
    m_touching = false;
    m_touchInside = touching && pointInside(point);
    if (touching && m_tracking)
        endTracking(point);
    m_tracking = false;
    setHighlighted(false);
    if (touching)
        sendActions(m_touchInside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchCancelled()
{
    auto self = weak_from_this().lock();
    bool touching = m_touching;
    m_touching = false;
    m_touchWindow.reset();
    m_touchBeganInWindow = false;
    if (m_tracking)
        cancelTracking();
    m_tracking = false;
    setHighlighted(false);
    if (touching)
        sendActions(ControlEvent::TouchCancel);
}

}
