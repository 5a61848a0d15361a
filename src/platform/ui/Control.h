#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

enum class ControlEvent {
    TouchDown,
    TouchDownRepeat,
    TouchUpInside,
    TouchUpOutside,
    TouchCancel,
    ValueChanged,
    // Text fields.
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd,
    EditingDidEndOnExit,
};

// Flags; a state without flags is Normal.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

// A view that turns touches into events and calls the actions registered for each event.
//
// Actions are closures registered under an owner token (usually the registering object's `this`),
// so that an owner can remove its actions. They run in registration order.
class Control : public View {
public:
    using View::View;
    using Action = std::function<void()>;

    void addTarget(const void* owner, ControlEvent event, Action action);
    // Removes the owner's actions for one event, or for every event.
    void removeTarget(const void* owner, ControlEvent event);
    void removeTarget(const void* owner);
    size_t actionCount(ControlEvent event) const;
    // Runs the actions of the event, whatever the control's state.
    void sendActions(ControlEvent event);

    bool isEnabled() const { return m_enabled; }
    // Disabling ends the touch in progress: tracking is cancelled and the highlight cleared,
    // without sending events.
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    unsigned state() const;
    bool isTracking() const { return m_tracking; }

    // Touches, delivered by the touch driver in this control's coordinates. They highlight the
    // control while the finger is inside and send touch down (repeat for a tap count above 1),
    // touch up inside or outside, and touch cancel. A disabled control still receives touches
    // (they stop at it) but ignores them. Ending or cancelling a touch always clears the highlight.
    // A control that was in a window when its touch began and is no longer in that window when
    // the finger moves or lifts takes the touch as cancelled: a button taken off the screen under
    // the finger does not fire.
    void touchBegan(Point point, int tapCount = 1);
    void touchMoved(Point point);
    void touchEnded(Point point);
    void touchCancelled();

protected:
    // Tracking hooks for controls that follow the finger (sliders, switches). Returning false
    // from beginTracking or continueTracking stops tracking for the rest of the touch.
    virtual bool beginTracking(Point) { return true; }
    virtual bool continueTracking(Point) { return true; }
    virtual void endTracking(Point) { }
    virtual void cancelTracking() { }

private:
    struct Target {
        const void* owner;
        ControlEvent event;
        Action action;
    };
    std::vector<Target> m_targets;
    bool m_enabled { true };
    bool m_selected { false };
    bool m_highlighted { false };
    bool m_tracking { false };
    bool m_touchInside { false };
    // A touch began while enabled and has not ended, been cancelled or cut short by disabling.
    bool m_touching { false };
    // The window the control was in when the touch began; none for a control outside any window.
    std::weak_ptr<Window> m_touchWindow;
    bool m_touchBeganInWindow { false };
};

}
