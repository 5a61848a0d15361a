#include "platform/ui/GestureRecognizer.h"

#include "platform/base/ProcessContext.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

uint64_t& cancellingSequence()
{
    static uint64_t sequence = 0;
    return sequence;
}

using State = GestureRecognizerState;

// Recognisers that have followed touches since their last reset, in the order they started.
struct ActiveRecognizers {
    std::vector<std::weak_ptr<GestureRecognizer>> list;
};

std::vector<std::weak_ptr<GestureRecognizer>>& activeRecognizers()
{
    return base::ProcessContext::current().service<ActiveRecognizers>().list;
}

std::vector<std::shared_ptr<GestureRecognizer>> lockedActiveRecognizers()
{
    std::vector<std::shared_ptr<GestureRecognizer>> result;
    auto& list = activeRecognizers();
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    for (auto& weak : list) {
        if (auto r = weak.lock())
            result.push_back(std::move(r));
    }
    return result;
}

bool isFinished(State state)
{
    return state == State::Ended || state == State::Cancelled || state == State::Failed;
}

bool isRecognized(State state)
{
    return state == State::Began || state == State::Changed || state == State::Ended;
}

}

GestureRecognizer::GestureRecognizer() = default;

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(const void* owner, Action action)
{
    if (action)
        m_targets.push_back({ owner, std::move(action) });
}

void GestureRecognizer::removeTarget(const void* owner)
{
    std::erase_if(m_targets, [owner](const Target& t) { return t.owner == owner; });
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (enabled || !m_active)
        return;
    auto self = shared_from_this();
    if (m_state == State::Began || m_state == State::Changed)
        transition(State::Cancelled);
    else if (m_state == State::Possible)
        transition(State::Failed);
    resetRecognizer();
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other)
{
    if (other && other.get() != this)
        m_requiredToFail.push_back(other);
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (!view)
        return m_location;
    auto window = m_window.lock();
    return view->convertPointFrom(m_location, window.get());
}

Point GestureRecognizer::vectorFromWindow(Point vector, const View* view, const Window* window)
{
    if (!view)
        return vector;
    return view->convertPointFrom(vector, window) - view->convertPointFrom({ 0, 0 }, window);
}

Point GestureRecognizer::vectorToWindow(Point vector, const View* view, const Window* window)
{
    if (!view)
        return vector;
    return view->convertPointTo(vector, window) - view->convertPointTo({ 0, 0 }, window);
}

void GestureRecognizer::startTimer(double seconds, std::function<void()> fn)
{
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    m_timer.start(base::RunLoop::main(), seconds, false, [weak, fn = std::move(fn)] {
        auto self = weak.lock();
        if (!self)
            return;
        fn();
        settleAll();
    });
}

void GestureRecognizer::touchesCancelled(const std::vector<const Touch*>&)
{
    setState(m_state == State::Began || m_state == State::Changed ? State::Cancelled : State::Failed);
}

// --- States -------------------------------------------------------------------------------------

void GestureRecognizer::setState(State state)
{
    if (isFinished(m_state) || state == State::Possible)
        return;
    if (m_pending) {
        // Recognised already and waiting for another recogniser: only a failure changes that.
        if (state == State::Failed || state == State::Cancelled) {
            m_pending.reset();
            transition(State::Failed);
        }
        return;
    }
    switch (state) {
    case State::Began:
    case State::Ended:
        if (m_state == State::Possible)
            requestRecognition(state);
        else if (state == State::Ended)
            transition(State::Ended);
        return;
    case State::Changed:
        if (m_state == State::Began || m_state == State::Changed)
            transition(State::Changed);
        return;
    case State::Cancelled:
        transition(m_state == State::Possible ? State::Failed : State::Cancelled);
        return;
    case State::Failed:
        if (m_state == State::Possible)
            transition(State::Failed);
        else
            transition(State::Cancelled);
        return;
    case State::Possible:
        return;
    }
}

void GestureRecognizer::requestRecognition(State target)
{
    auto self = shared_from_this();
    switch (requirementStatus()) {
    case Requirement::Waiting:
        m_pending = target;
        return;
    case Requirement::Blocked:
        transition(State::Failed);
        return;
    case Requirement::Clear:
        recognizeNow(target);
        return;
    }
}

void GestureRecognizer::recognizeNow(State target)
{
    auto delegate = m_delegate.lock();
    if (!canBegin() || (delegate && !delegate->gestureRecognizerShouldBegin(*this)) || excludedByRecognizedOther()) {
        transition(State::Failed);
        return;
    }
    transition(target);
}

void GestureRecognizer::resolvePending()
{
    if (!m_pending)
        return;
    switch (requirementStatus()) {
    case Requirement::Waiting:
        return;
    case Requirement::Blocked:
        m_pending.reset();
        transition(State::Failed);
        return;
    case Requirement::Clear: {
        State target = *m_pending;
        m_pending.reset();
        recognizeNow(target);
        return;
    }
    }
}

void GestureRecognizer::transition(State state)
{
    auto self = shared_from_this(); // a target may drop the last other reference
    if (state != State::Failed && viewLeftWindow()) {
        abandon();
        return;
    }
    bool recognizing = m_state == State::Possible && isRecognized(state);
    m_state = state;
    if (recognizing) {
        m_recognized = true;
        if (m_cancelsTouchesInView)
            cancellingSequence() = m_sequence;
        failOthersExcludedByThis();
    }
    if (state != State::Failed)
        sendActions();
    if (recognizing || state == State::Failed || state == State::Cancelled)
        resolveWaitingOthers();
}

void GestureRecognizer::resolveWaitingOthers()
{
    for (auto& other : lockedActiveRecognizers()) {
        if (other.get() != this && other->m_pending)
            other->resolvePending();
    }
}

bool GestureRecognizer::viewLeftWindow() const
{
    auto window = m_window.lock();
    return m_view && window && m_view->window() != window;
}

void GestureRecognizer::abandon()
{
    if (isFinished(m_state))
        return;
    auto self = shared_from_this();
    m_timer.stop();
    m_pending.reset();
    m_state = isRecognized(m_state) ? State::Cancelled : State::Failed;
    resolveWaitingOthers();
}

GestureRecognizer::Requirement GestureRecognizer::requirementStatus() const
{
    Requirement status = Requirement::Clear;
    for (auto& weak : m_requiredToFail) {
        auto other = weak.lock();
        if (!other || other->m_state == State::Failed)
            continue;
        if (other->m_pending)
            status = Requirement::Waiting;
        else if (other->m_state != State::Possible)
            return Requirement::Blocked;
        else if (other->m_active)
            status = Requirement::Waiting; // still deciding
        // A recogniser that follows no touches has nothing to decide.
    }
    return status;
}

bool GestureRecognizer::recognizesSimultaneouslyWith(GestureRecognizer& other)
{
    if (auto delegate = m_delegate.lock(); delegate && delegate->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other))
        return true;
    auto otherDelegate = other.m_delegate.lock();
    return otherDelegate && otherDelegate->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this);
}

bool GestureRecognizer::excludedByRecognizedOther()
{
    for (auto& other : lockedActiveRecognizers()) {
        if (other.get() == this || other->m_sequence != m_sequence || m_sequence == 0)
            continue;
        if (isRecognized(other->m_state) && !recognizesSimultaneouslyWith(*other))
            return true;
    }
    return false;
}

void GestureRecognizer::failOthersExcludedByThis()
{
    if (m_sequence == 0)
        return;
    for (auto& other : lockedActiveRecognizers()) {
        if (other.get() == this || other->m_sequence != m_sequence || other->m_state != State::Possible)
            continue;
        if (recognizesSimultaneouslyWith(*other))
            continue;
        other->m_pending.reset();
        other->transition(State::Failed);
    }
}

void GestureRecognizer::sendActions()
{
    std::vector<Action> actions;
    for (auto& target : m_targets)
        actions.push_back(target.action);
    for (auto& action : actions)
        action(*this);
}

// --- Life cycle ---------------------------------------------------------------------------------

void GestureRecognizer::markActive()
{
    if (m_active)
        return;
    m_active = true;
    activeRecognizers().push_back(weak_from_this());
}

void GestureRecognizer::resetRecognizer()
{
    m_timer.stop();
    m_state = State::Possible;
    m_pending.reset();
    m_touches.clear();
    m_recognized = false;
    m_sequence = 0;
    if (m_active) {
        m_active = false;
        std::erase_if(activeRecognizers(), [this](const auto& weak) {
            auto r = weak.lock();
            return !r || r.get() == this;
        });
    }
    reset();
}

void GestureRecognizer::settleAll()
{
    for (auto& r : lockedActiveRecognizers()) {
        if (isFinished(r->m_state) && r->m_touches.empty())
            r->resetRecognizer();
    }
}

uint64_t GestureRecognizer::lastCancellingSequence()
{
    return cancellingSequence();
}

void GestureRecognizer::detachFromView()
{
    // Quietly: the view (and the targets that know it) may be on the way out.
    m_view = nullptr;
    if (m_active)
        resetRecognizer();
}

// --- Touches from the dispatcher ----------------------------------------------------------------

bool GestureRecognizer::acceptsNewTouches() const
{
    return m_enabled && m_view && !m_pending && !isFinished(m_state);
}

bool GestureRecognizer::wantsToReceive(const Touch& touch)
{
    if (!acceptsNewTouches())
        return false;
    auto delegate = m_delegate.lock();
    return !delegate || delegate->gestureRecognizer_shouldReceiveTouch(*this, touch);
}

void GestureRecognizer::joinSequence(uint64_t sequence)
{
    markActive();
    m_sequence = sequence;
}

void GestureRecognizer::deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches)
{
    if (!m_enabled || !m_view)
        return;
    auto self = shared_from_this();
    std::vector<const Touch*> mine;
    if (phase == TouchPhase::Began) {
        for (auto& touch : touches) {
            m_touches.push_back(touch);
            mine.push_back(touch.get());
        }
        if (!touches.empty())
            m_window = touches.front()->window();
    } else {
        for (auto& touch : touches) {
            if (std::find(m_touches.begin(), m_touches.end(), touch) != m_touches.end())
                mine.push_back(touch.get());
        }
    }
    if (mine.empty())
        return;
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (ending) {
        std::erase_if(m_touches, [&](const auto& t) { return std::find(mine.begin(), mine.end(), t.get()) != mine.end(); });
    }
    // The centre of the fingers still down, or of the ones that just went up.
    Point sum;
    size_t count = 0;
    if (!m_touches.empty()) {
        for (auto& t : m_touches) {
            sum = sum + t->locationInView(nullptr);
            ++count;
        }
    } else {
        for (auto* t : mine) {
            sum = sum + t->locationInView(nullptr);
            ++count;
        }
    }
    m_location = { sum.x / double(count), sum.y / double(count) };
    if (viewLeftWindow()) {
        abandon();
        return;
    }
    if (m_pending || isFinished(m_state))
        return; // decided already: it only keeps count of the fingers
    switch (phase) {
    case TouchPhase::Began:
        touchesBegan(mine);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        touchesMoved(mine);
        break;
    case TouchPhase::Ended:
        touchesEnded(mine);
        break;
    case TouchPhase::Cancelled:
        touchesCancelled(mine);
        break;
    }
}

}
