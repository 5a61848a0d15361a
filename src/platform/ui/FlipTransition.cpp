/*
 * Puts a timed flip on the view's layer first, then runs the caller's content change within the
 * same call.
 */
#include "platform/ui/FlipTransition.h"

#include "platform/ui/Layer.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"

namespace ui {

void FlipTransition::flip(View& view, Side side, double duration, const std::function<void()>& changes, const std::string& key)
{
    Transition transition;
    transition.type = type;
    transition.subtype = side == Side::FromLeft ? TransitionFromLeft : TransitionFromRight;
    transition.duration = duration;
    view.layer().addAnimation(transition, key);
    // Calling an empty std::function throws, so a flip given no changes stops at the transition.
    if (changes)
        changes();
}

}
