#pragma once

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/TimingFunction.h"

#include <memory>
#include <string>

namespace ui {

class Layer;
class View;

// One animation as it starts: a View::animate block, a basic animation or a transition added to
// a layer. Animations never interpolate: their end values apply at once, so this is the only
// trace of their timing.
struct AnimationRecord {
    enum class Kind { View, Basic, Transition };

    Kind kind { Kind::View };
    double startTime { 0 }; // on the main run loop's clock
    double duration { 0 };
    double delay { 0 };
    unsigned options { 0 }; // view animations
    // Layer animations: the layer, its view, the key and what was added.
    const Layer* layer { nullptr };
    const View* view { nullptr };
    std::string key;
    TimingFunction timing;
    std::string keyPath; // basic animations
    AnimationValue fromValue;
    AnimationValue toValue;
    std::string type; // transitions
    std::string subtype;
};

// Told of every animation started in its process, so that a test can assert "a 0.3 s fade of
// that view" without looking at frames. The program installs none: then an animation costs one
// look-up and a property set inside an animation block one null check, and nothing is kept.
class AnimationObserver {
public:
    virtual ~AnimationObserver() = default;

    // View::animate opened a block (kind View, with its duration, delay and options). The
    // properties the block sets come next, then the matching end. Blocks nest.
    virtual void viewAnimationBegan(const AnimationRecord& animation) = 0;
    virtual void viewAnimationEnded() = 0;
    // The block open innermost set a property of the view ("frame", "bounds", "center",
    // "transform", "alpha", "backgroundColor").
    virtual void viewPropertyChanged(const View* view, const char* property) = 0;
    // A basic animation or a transition was added to a layer.
    virtual void layerAnimationAdded(const AnimationRecord& animation) = 0;

    // Puts the observer on the current process; null takes it off.
    static void install(std::shared_ptr<AnimationObserver> observer);
    // The current process's observer, or null.
    static std::shared_ptr<AnimationObserver> installed();
};

}
