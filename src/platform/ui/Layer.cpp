/*
 * Keeps a layer's running animations by key and lets each expire. Both addAnimation overloads tell
 * the installed observer first, then pass the animation to add, which stores it beside the main
 * run loop task that will erase it. An entry dropped early takes its pending task with it.
 */
#include "platform/ui/Layer.h"

#include "platform/ui/AnimationObserver.h"

#include <algorithm>

namespace ui {

namespace {

AnimationRecord recordOf(const Layer& layer, AnimationRecord::Kind kind, double duration, const std::string& key,
    const TimingFunction& timing)
{
    AnimationRecord record;
    record.kind = kind;
    record.startTime = base::RunLoop::main().now();
    record.duration = duration;
    record.layer = &layer;
    record.view = layer.view();
    record.key = key;
    record.timing = timing;
    return record;
}

}

Layer::~Layer()
{
    for (auto& [key, running] : m_animations)
        running.removal.cancel();
}

void Layer::addAnimation(const BasicAnimation& animation, const std::string& key)
{
    if (auto observer = AnimationObserver::installed()) {
        AnimationRecord record = recordOf(*this, AnimationRecord::Kind::Basic, animation.duration, key, animation.timing);
        record.keyPath = animation.keyPath;
        record.fromValue = animation.fromValue;
        record.toValue = animation.toValue;
        observer->layerAnimationAdded(record);
    }
    add(animation, animation.duration, key);
}

void Layer::addAnimation(const Transition& transition, const std::string& key)
{
    if (auto observer = AnimationObserver::installed()) {
        AnimationRecord record = recordOf(*this, AnimationRecord::Kind::Transition, transition.duration, key, transition.timing);
        record.type = transition.type;
        record.subtype = transition.subtype;
        observer->layerAnimationAdded(record);
    }
    add(transition, transition.duration, key);
}

void Layer::add(LayerAnimation animation, double duration, const std::string& key)
{
    // This must come before the new task is stored: a 1 s animation replaced after 0.5 s would
    // otherwise have its successor erased by the old task at 1 s instead of 1.5 s.
    removeAnimationForKey(key);
    // The destructor cancels the removal, so the task never outlives the layer.
    auto removal = base::RunLoop::main().after(std::max(0.0, duration), [this, key] { m_animations.erase(key); });
    m_animations[key] = Running { std::move(animation), removal };
}

// The pointer leads into the map's own entry, so it is good only until that animation expires, is
// replaced or is removed.
const LayerAnimation* Layer::animationForKey(const std::string& key) const
{
    auto it = m_animations.find(key);
    return it == m_animations.end() ? nullptr : &it->second.animation;
}

std::vector<std::string> Layer::animationKeys() const
{
    // The keys come out in the map's sorted order, not the order of adding.
    std::vector<std::string> keys;
    for (const auto& [key, running] : m_animations)
        keys.push_back(key);
    return keys;
}

void Layer::removeAnimationForKey(const std::string& key)
{
    auto it = m_animations.find(key);
    if (it == m_animations.end())
        return;
    it->second.removal.cancel();
    m_animations.erase(it);
}

}
