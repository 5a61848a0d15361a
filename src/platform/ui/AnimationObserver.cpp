#include "platform/ui/AnimationObserver.h"

#include "platform/base/ProcessContext.h"

namespace ui {

// The observer is the context's service of its own type: looked up, never made.
void AnimationObserver::install(std::shared_ptr<AnimationObserver> observer)
{
    base::ProcessContext::current().install<AnimationObserver>(std::move(observer));
}

std::shared_ptr<AnimationObserver> AnimationObserver::installed()
{
    return base::ProcessContext::current().existingService<AnimationObserver>();
}

}
