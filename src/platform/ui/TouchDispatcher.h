#pragma once

#include "platform/gfx/Point.h"
#include "platform/ui/Touch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

// Delivers fingers to the view tree: the way touches enter the toolkit.
//
// A touch sequence runs from the first finger down to the last finger up. Each finger is
// hit-tested at touch-down; it goes to the enabled recognisers of the hit view and of its
// superviews (deepest first) whose delegates accept it, and then to the view that takes the
// sequence: the first control on the way up from the hit view (through Control's touch calls),
// or else the first view whose touchesBegan returns true. Recognisers see each event before that
// view does; when one of them recognises and cancels touches in view, the view gets a cancel and
// nothing more of the sequence.
//
// Points are in the window's coordinates. A dispatcher made without a window takes screen points
// and sends each sequence to the front-most visible window that its first finger hits.
class TouchDispatcher {
public:
    struct Finger {
        int id { 0 };
        Point location;
    };

    explicit TouchDispatcher(std::shared_ptr<Window> window = nullptr);
    // Cancels a sequence still in progress.
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Fingers going down, moving and going up; ids name fingers within a sequence. Times are
    // the main run loop's clock. Unknown ids in moves and lifts are ignored.
    void touchesBegan(const std::vector<Finger>& fingers);
    void touchesMoved(const std::vector<Finger>& fingers);
    void touchesEnded(const std::vector<Finger>& fingers);
    // Cancels every finger down (as when a call comes in).
    void touchesCancelled();

    // The view taking the current sequence, if any.
    std::shared_ptr<View> receiver() const { return m_receiver.lock(); }

    // Two taps count as one multiple tap (tapCount 2, 3…) when the next begins within this time
    // of the last one's end and this close to it.
    static constexpr double multipleTapInterval = 0.3;
    static constexpr double multipleTapDistance = 45;

private:
    std::shared_ptr<Window> windowFor(Point point) const;
    std::shared_ptr<Touch> findTouch(int id) const;
    void collectRecognizers(Touch& touch);
    void deliverToRecognizers(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches);
    void cancelReceiverIfRecognized();
    void deliverToReceiver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches);
    void findReceiver(const std::shared_ptr<Touch>& touch);
    void finishEvent();

    std::shared_ptr<Window> m_window;
    std::vector<std::shared_ptr<Touch>> m_touches; // fingers down
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers; // of this sequence, deepest first
    std::weak_ptr<View> m_receiver;
    const Touch* m_controlTouch { nullptr }; // the one finger a control follows
    std::weak_ptr<Window> m_sequenceWindow;
    uint64_t m_sequence { 0 };
    bool m_receiverCancelled { false };
    bool m_receiverSearched { false };
    // For tap counts.
    double m_lastTapEnd { -1e9 };
    Point m_lastTapLocation;
    int m_lastTapCount { 0 };
};

}
