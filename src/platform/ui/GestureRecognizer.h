#pragma once

#include "platform/base/RunLoop.h"
#include "platform/gfx/Point.h"
#include "platform/ui/Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureRecognizer;
class Touch;
class View;
class Window;

// Possible until the recogniser decides. A discrete gesture (tap, swipe) goes to Ended at once
// when recognised; a continuous one (pan, pinch, long press) goes Began, Changed…, then Ended or
// Cancelled. Failed means it will not recognise this sequence of touches.
enum class GestureRecognizerState {
    Possible,
    Began,
    Changed,
    Ended,
    Cancelled,
    Failed,
};

// Optional questions a recogniser asks its delegate; the defaults allow everything except
// recognising together with another recogniser.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked before a new touch is given to the recogniser.
    virtual bool gestureRecognizer_shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    // Asked when the recogniser is about to leave Possible; NO makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Two recognisers that follow the same touches exclude each other unless one of their
    // delegates answers YES here.
    virtual bool gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&)
    {
        return false;
    }
};

// Turns the touches that reach its view (or the view's subviews) into one gesture and calls its
// targets at every change of state that matters: Began, Changed, Ended (recognised) and Cancelled.
//
// Rules between recognisers that follow the same touches:
// - once one recognises, the others still Possible fail, unless a delegate lets both run;
// - one that must wait for another to fail (requireGestureRecognizerToFail) holds its
//   recognition until the other fails, and fails itself when the other recognises;
// - recognising cancels the touches of the view that was taking them (a button under a tap
//   recogniser gets touch cancel), unless cancelsTouchesInView is off.
// A recogniser whose view is taken out of the fingers' window during the gesture (or while it
// waits to recognise) fails, or ends a gesture in progress as Cancelled, without calling its
// targets: they may act on a screen that is gone.
// A recogniser returns to Possible when it has finished and its fingers are up.
//
// Recognisers are always held by std::shared_ptr (make them with std::make_shared).
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using State = GestureRecognizerState;
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer();
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // Actions are registered under an owner token, so that an owner can remove its own; they run
    // in registration order.
    void addTarget(const void* owner, Action action);
    void removeTarget(const void* owner);

    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    // Disabling cancels a gesture in progress (the targets see Cancelled) and ignores touches.
    void setEnabled(bool enabled);
    // The view the recogniser is attached to, or null.
    View* view() const { return m_view; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    // This recogniser recognises only after `other` has failed (held weakly).
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // The centre of the fingers (where they were last, once they are up), in the view's
    // coordinates; a null view means the window's.
    Point locationInView(const View* view) const;
    size_t numberOfTouches() const { return m_touches.size(); }

    // Returns every recogniser that has finished and has no finger down to Possible. The touch
    // dispatcher calls it after each event; the recognisers' own timers call it too.
    static void settleAll();

protected:
    // Subclasses follow the touches here and move the state with setState.
    virtual void touchesBegan(const std::vector<const Touch*>&) { }
    virtual void touchesMoved(const std::vector<const Touch*>&) { }
    virtual void touchesEnded(const std::vector<const Touch*>&) { }
    // The default cancels a gesture in progress and fails a possible one.
    virtual void touchesCancelled(const std::vector<const Touch*>&);
    // Back to the starting values, when the recogniser returns to Possible.
    virtual void reset() { }
    // A subclass's own condition for leaving Possible, asked with the delegate's.
    virtual bool canBegin() { return true; }

    // Requests a new state. Leaving Possible is subject to the rules above, so the state
    // afterwards may be another one (Failed, or still Possible while waiting for a failure).
    void setState(State state);
    // Calls fn on the main run loop after `seconds`, unless the recogniser resets first.
    void startTimer(double seconds, std::function<void()> fn);
    void stopTimer() { m_timer.stop(); }

    // The fingers down on this recogniser, in the order they came.
    const std::vector<std::shared_ptr<const Touch>>& touches() const { return m_touches; }
    // Converts a vector (not a point) from the window's coordinates to the view's, and back.
    static Point vectorFromWindow(Point vector, const View* view, const Window* window);
    static Point vectorToWindow(Point vector, const View* view, const Window* window);
    // The window of the fingers (null before the first touch).
    std::shared_ptr<Window> touchWindow() const { return m_window.lock(); }
    // The centre of the fingers in window coordinates.
    Point centroid() const { return m_location; }

private:
    friend class TouchDispatcher;
    friend class View;
    struct Target {
        const void* owner;
        Action action;
    };
    enum class Requirement { Clear, Waiting, Blocked };

    // Called by the view that drops the recogniser (or is destroyed): forgets the view and,
    // quietly, any gesture in progress.
    void detachFromView();

    // Dispatcher side.
    bool acceptsNewTouches() const;
    bool wantsToReceive(const Touch& touch);
    void joinSequence(uint64_t sequence);
    void deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches);
    bool hasRecognizedInSequence(uint64_t sequence) const { return m_recognized && m_sequence == sequence; }
    // The last touch sequence in which a recogniser that cancels touches recognised, kept also when
    // its action took it off its view (which forgets the sequence).
    static uint64_t lastCancellingSequence();

    void requestRecognition(State target);
    void recognizeNow(State target);
    void resolvePending();
    void transition(State state);
    // Whether the view has left the window of the fingers it follows.
    bool viewLeftWindow() const;
    // Finishes quietly (Failed, or Cancelled when in progress): no target is called.
    void abandon();
    // Lets the recognisers that wait for this one to fail decide.
    void resolveWaitingOthers();
    Requirement requirementStatus() const;
    bool excludedByRecognizedOther();
    void failOthersExcludedByThis();
    bool recognizesSimultaneouslyWith(GestureRecognizer& other);
    void sendActions();
    void resetRecognizer();
    void markActive();

    std::vector<Target> m_targets;
    std::vector<std::weak_ptr<GestureRecognizer>> m_requiredToFail;
    std::vector<std::shared_ptr<const Touch>> m_touches;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::weak_ptr<Window> m_window;
    View* m_view { nullptr };
    Point m_location;
    base::Timer m_timer;
    std::optional<State> m_pending; // recognised, waiting for required recognisers to fail
    uint64_t m_sequence { 0 }; // the touch sequence it follows (0: none)
    State m_state { State::Possible };
    bool m_enabled { true };
    bool m_cancelsTouchesInView { true };
    bool m_active { false }; // has followed touches since its last reset
    bool m_recognized { false }; // left Possible by recognising in its sequence
};

}
