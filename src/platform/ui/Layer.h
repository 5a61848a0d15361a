#pragma once

#include "platform/ui/BasicAnimation.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Transition.h"

#include "platform/base/RunLoop.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ui {

class View;

using LayerAnimation = std::variant<BasicAnimation, Transition>;

// The drawing properties of a view that the platform keeps on its layer: rounded corners, the
// border and clipping, and the animations running on it. Every view owns exactly one.
//
// Animations are kept by key: adding one under a key that is in use replaces the old one. Each
// is removed `duration` seconds after it was added, on the main run loop; all are told to the
// process's AnimationObserver, if any.
class Layer {
public:
    explicit Layer(View* view = nullptr)
        : m_view(view)
    {
    }
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // The view this layer belongs to.
    View* view() const { return m_view; }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    Color borderColor() const { return m_borderColor; }
    void setBorderColor(Color color) { m_borderColor = color; }
    // Clips the content and sublayers to the bounds (the view's clipsToBounds).
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }

    void addAnimation(const BasicAnimation& animation, const std::string& key);
    void addAnimation(const Transition& transition, const std::string& key);
    // Null when nothing runs under the key.
    const LayerAnimation* animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);

private:
    struct Running {
        LayerAnimation animation;
        base::TaskHandle removal;
    };
    void add(LayerAnimation animation, double duration, const std::string& key);

    View* m_view;
    std::map<std::string, Running> m_animations;
    double m_cornerRadius { 0 };
    double m_borderWidth { 0 };
    Color m_borderColor { Color::blackColor() };
    bool m_masksToBounds { false };
};

}
