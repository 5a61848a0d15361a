#include "platform/ui/Layer.h"

#include "platform/ui/AnimationLog.h"

#include <algorithm>

namespace ui {

Layer::~Layer()
{
    for (auto& [key, running] : m_animations)
        running.removal.cancel();
}

void Layer::addAnimation(const BasicAnimation& animation, const std::string& key)
{
    AnimationLog::Entry entry;
    entry.kind = AnimationLog::Kind::Basic;
    entry.duration = animation.duration;
    entry.layer = this;
    entry.view = m_view;
    entry.key = key;
    entry.timing = animation.timing;
    entry.keyPath = animation.keyPath;
    entry.fromValue = animation.fromValue;
    entry.toValue = animation.toValue;
    AnimationLog::shared().recordLayerAnimation(std::move(entry));
    add(animation, animation.duration, key);
}

void Layer::addAnimation(const Transition& transition, const std::string& key)
{
    AnimationLog::Entry entry;
    entry.kind = AnimationLog::Kind::Transition;
    entry.duration = transition.duration;
    entry.layer = this;
    entry.view = m_view;
    entry.key = key;
    entry.timing = transition.timing;
    entry.type = transition.type;
    entry.subtype = transition.subtype;
    AnimationLog::shared().recordLayerAnimation(std::move(entry));
    add(transition, transition.duration, key);
}

void Layer::add(LayerAnimation animation, double duration, const std::string& key)
{
    removeAnimationForKey(key);
    // The destructor cancels the removal, so the task never outlives the layer.
    auto removal = base::RunLoop::main().after(std::max(0.0, duration), [this, key] { m_animations.erase(key); });
    m_animations[key] = Running { std::move(animation), removal };
}

const LayerAnimation* Layer::animationForKey(const std::string& key) const
{
    auto it = m_animations.find(key);
    return it == m_animations.end() ? nullptr : &it->second.animation;
}

std::vector<std::string> Layer::animationKeys() const
{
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

void Layer::removeAllAnimations()
{
    for (auto& [key, running] : m_animations)
        running.removal.cancel();
    m_animations.clear();
}

}
