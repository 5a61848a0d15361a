/*
 * Keeps one Touch record for each finger down and carries the events of a sequence through fixed
 * steps. Began, moved and ended events update the records, go to the recognisers, let
 * cancelReceiverIfRecognized decide whether the receiver loses the sequence, reach the receiver if
 * it still has it, and close with finishEvent. A cancel skips the decision and goes to both sides.
 * The sequence number ties recognisers to the current sequence, and the per-sequence state is
 * reset when a finger goes down while no other is.
 */
#include "platform/ui/TouchDispatcher.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Shared by all dispatchers, so two of them cannot hand out the same number. It is incremented
// before use, so 0 stays the mark of a dispatcher that has had no sequence yet.
uint64_t g_lastSequence = 0;

// The pointers are borrowed: they are good only while the shared_ptrs they were taken from live,
// which covers the call they are made for.
std::vector<const Touch*> rawTouches(const std::vector<std::shared_ptr<Touch>>& touches)
{
    std::vector<const Touch*> result;
    for (auto& t : touches)
        result.push_back(t.get());
    return result;
}

}

TouchDispatcher::TouchDispatcher(std::shared_ptr<Window> window)
    : m_window(std::move(window))
{
}

TouchDispatcher::~TouchDispatcher()
{
    if (!m_touches.empty())
        touchesCancelled();
}

std::shared_ptr<Window> TouchDispatcher::windowFor(Point point) const
{
    // A fixed window takes the point without a hit test, so a finger outside its bounds still
    // belongs to it.
    if (m_window)
        return m_window;
    auto windows = Application::shared().windows(); // back to front
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->hitTest((*it)->convertFromSuperview(point)))
            return *it;
    }
    return nullptr;
}

std::shared_ptr<Touch> TouchDispatcher::findTouch(int id) const
{
    for (auto& touch : m_touches) {
        if (touch->m_id == id)
            return touch;
    }
    return nullptr;
}

void TouchDispatcher::touchesBegan(const std::vector<Finger>& fingers)
{
    if (fingers.empty())
        return;
    // The two receiver flags are reset only here, not in finishEvent, so a cancelled sequence
    // stays cancelled until the next one starts.
    if (m_touches.empty()) {
        // A new sequence.
        m_sequence = ++g_lastSequence;
        m_recognizers.clear();
        m_receiver.reset();
        m_controlTouch = nullptr;
        m_receiverCancelled = false;
        m_receiverSearched = false;
        // Chosen once, by the first finger. Later fingers use the same window even when they land
        // over another one.
        m_sequenceWindow = windowFor(fingers.front().location);
    }
    auto window = m_sequenceWindow.lock();
    double now = base::RunLoop::main().now();
    std::vector<std::shared_ptr<Touch>> began;
    for (const Finger& finger : fingers) {
        // A finger already down keeps its first Touch. This also drops an id repeated within one
        // call, because m_touches grows inside the loop.
        if (findTouch(finger.id))
            continue;
        auto touch = std::make_shared<Touch>();
        // Only a dispatcher without its own window is given screen points, so only then is there
        // something to convert.
        Point location = !m_window && window ? window->convertFromSuperview(finger.location) : finger.location;
        touch->m_id = finger.id;
        touch->m_location = touch->m_initialLocation = location;
        touch->m_phase = TouchPhase::Began;
        touch->m_timestamp = now;
        touch->m_window = window;
        if (window)
            touch->m_view = window->hitTest(location);
        // Only the finger that opens the sequence can continue a multiple tap. If a tap with count
        // 1 ended at time 10.0 at (100, 100), a finger down at 10.2 at (120, 100) is 0.2 later and
        // 20 away, within 0.3 and 45, and gets count 2.
        bool firstOfSequence = m_touches.empty() && began.empty();
        if (firstOfSequence && now - m_lastTapEnd <= multipleTapInterval && distance(location, m_lastTapLocation) <= multipleTapDistance)
            touch->m_tapCount = m_lastTapCount + 1;
        collectRecognizers(*touch);
        m_touches.push_back(touch);
        began.push_back(touch);
    }
    if (began.empty())
        return;
    deliverToRecognizers(TouchPhase::Began, began);
    // A recogniser may succeed on touch-down. If that happens before the search for a receiver, no
    // view is asked to take the sequence.
    cancelReceiverIfRecognized();
    if (!m_receiverCancelled) {
        // findReceiver hands over the touch as it searches, so deliverToReceiver is left for
        // touch-downs that come after the search.
        if (!m_receiverSearched)
            findReceiver(began.front());
        else
            deliverToReceiver(TouchPhase::Began, began);
    }
    finishEvent();
}

void TouchDispatcher::touchesMoved(const std::vector<Finger>& fingers)
{
    auto window = m_sequenceWindow.lock();
    double now = base::RunLoop::main().now();
    std::vector<std::shared_ptr<Touch>> moved;
    for (const Finger& finger : fingers) {
        auto touch = findTouch(finger.id);
        if (!touch)
            continue;
        touch->m_location = !m_window && window ? window->convertFromSuperview(finger.location) : finger.location;
        touch->m_phase = TouchPhase::Moved;
        touch->m_timestamp = now;
        moved.push_back(touch);
    }
    if (moved.empty())
        return;
    deliverToRecognizers(TouchPhase::Moved, moved);
    cancelReceiverIfRecognized();
    if (!m_receiverCancelled)
        deliverToReceiver(TouchPhase::Moved, moved);
    finishEvent();
}

void TouchDispatcher::touchesEnded(const std::vector<Finger>& fingers)
{
    auto window = m_sequenceWindow.lock();
    double now = base::RunLoop::main().now();
    std::vector<std::shared_ptr<Touch>> ended;
    for (const Finger& finger : fingers) {
        auto touch = findTouch(finger.id);
        if (!touch)
            continue;
        touch->m_location = !m_window && window ? window->convertFromSuperview(finger.location) : finger.location;
        touch->m_phase = TouchPhase::Ended;
        touch->m_timestamp = now;
        ended.push_back(touch);
    }
    if (ended.empty())
        return;
    deliverToRecognizers(TouchPhase::Ended, ended);
    cancelReceiverIfRecognized();
    if (!m_receiverCancelled)
        deliverToReceiver(TouchPhase::Ended, ended);
    // Touches leave the list only after delivery. When a lift makes a recogniser succeed, the
    // cancel is sent to m_touches, and a control must still find its finger there.
    std::erase_if(m_touches, [&](const auto& t) { return std::find(ended.begin(), ended.end(), t) != ended.end(); });
    if (m_touches.empty()) {
        // The sequence counts towards a multiple tap only when its finger stayed near where it began.
        const Touch& last = *ended.back();
        if (distance(last.m_location, last.m_initialLocation) <= multipleTapDistance) {
            m_lastTapEnd = now;
            m_lastTapLocation = last.m_location;
            m_lastTapCount = last.m_tapCount;
        } else {
            // A time far in the past fails the interval test, so the next tap does not add to this
            // count.
            m_lastTapEnd = -1e9;
        }
    }
    finishEvent();
}

void TouchDispatcher::touchesCancelled()
{
    if (m_touches.empty())
        return;
    // Delivery works on a copy, so callbacks that change m_touches do not disturb it.
    auto touches = m_touches;
    for (auto& touch : touches)
        touch->m_phase = TouchPhase::Cancelled;
    deliverToRecognizers(TouchPhase::Cancelled, touches);
    if (!m_receiverCancelled)
        deliverToReceiver(TouchPhase::Cancelled, touches);
    m_receiverCancelled = true;
    m_touches.clear();
    m_lastTapEnd = -1e9;
    finishEvent();
}

void TouchDispatcher::collectRecognizers(Touch& touch)
{
    for (auto view = touch.view(); view; view = view->superview()) {
        auto recognizers = view->gestureRecognizers();
        for (auto& recognizer : recognizers) {
            if (!recognizer->wantsToReceive(touch))
                continue;
            // The touch keeps its own list of those that accepted it, while m_recognizers holds
            // each one once. With two fingers on one view, a recogniser is listed on both touches
            // but joins the sequence a single time.
            touch.m_recognizers.push_back(recognizer);
            if (std::find(m_recognizers.begin(), m_recognizers.end(), recognizer) == m_recognizers.end()) {
                m_recognizers.push_back(recognizer);
                recognizer->joinSequence(m_sequence);
            }
        }
    }
}

void TouchDispatcher::deliverToRecognizers(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches)
{
    // A copy, since a callback may lead to m_recognizers being changed or cleared during the loop.
    auto recognizers = m_recognizers;
    for (auto& recognizer : recognizers) {
        if (recognizer->m_sequence != m_sequence)
            continue; // dropped from its view or disabled meanwhile
        std::vector<std::shared_ptr<Touch>> mine;
        for (auto& touch : touches) {
            for (auto& weak : touch->m_recognizers) {
                if (weak.lock() == recognizer) {
                    mine.push_back(touch);
                    break;
                }
            }
        }
        // A recogniser hears only of touches it accepted, and is not called when the event holds
        // none of them.
        if (!mine.empty())
            recognizer->deliver(phase, mine);
    }
}

void TouchDispatcher::cancelReceiverIfRecognized()
{
    if (m_receiverCancelled)
        return;
    bool cancel = GestureRecognizer::lastCancellingSequence() == m_sequence
        || std::any_of(m_recognizers.begin(), m_recognizers.end(), [&](const auto& r) {
               return r->hasRecognizedInSequence(m_sequence) && r->cancelsTouchesInView();
           });
    if (!cancel)
        return;
    // The cancel covers all fingers down, not just those of the current event, so a control finds
    // its own among them. Before the search no view has seen a touch, and setting the flag is
    // enough.
    if (m_receiverSearched)
        deliverToReceiver(TouchPhase::Cancelled, m_touches);
    m_receiverCancelled = true;
}

void TouchDispatcher::findReceiver(const std::shared_ptr<Touch>& touch)
{
    // Set before the walk, so the search happens once per sequence even when no view takes the
    // touch.
    m_receiverSearched = true;
    for (auto view = touch->view(); view; view = view->superview()) {
        // A control takes the touch without being asked, while for other views touchesBegan both
        // delivers the touch and returns the answer. The control is stored before its call, so
        // receiver() already names it during touchBegan.
        if (auto control = std::dynamic_pointer_cast<Control>(view)) {
            m_receiver = control;
            m_controlTouch = touch.get();
            control->touchBegan(touch->locationInView(control.get()), touch->tapCount());
            return;
        }
        if (view->touchesBegan({ touch.get() })) {
            m_receiver = view;
            return;
        }
    }
}

void TouchDispatcher::deliverToReceiver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches)
{
    // The lock keeps the view alive during the call. If the view is gone, the rest of the sequence
    // is dropped without a new search.
    auto receiver = m_receiver.lock();
    if (!receiver)
        return;
    if (auto control = std::dynamic_pointer_cast<Control>(receiver)) {
        // A control follows only the finger that pressed it.
        auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == m_controlTouch; });
        if (it == touches.end())
            return;
        Point point = (*it)->locationInView(control.get());
        switch (phase) {
        // Nothing to send: findReceiver already called touchBegan for the control's finger.
        case TouchPhase::Began:
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            control->touchMoved(point);
            break;
        case TouchPhase::Ended:
            control->touchEnded(point);
            break;
        case TouchPhase::Cancelled:
            control->touchCancelled();
            break;
        }
        return;
    }
    auto list = rawTouches(touches);
    switch (phase) {
    case TouchPhase::Began:
        receiver->touchesBegan(list);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        receiver->touchesMoved(list);
        break;
    case TouchPhase::Ended:
        receiver->touchesEnded(list);
        break;
    case TouchPhase::Cancelled:
        receiver->touchesCancelled(list);
        break;
    }
}

void TouchDispatcher::finishEvent()
{
    // Runs after recognisers and receiver have had the event, and before the lists of a finished
    // sequence are released.
    GestureRecognizer::settleAll();
    if (m_touches.empty()) {
        m_recognizers.clear();
        m_receiver.reset();
        m_controlTouch = nullptr;
    }
}

}
