#pragma once

#include "platform/gfx/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// One button of a navigation bar: a title, an image or a view of its own, or a fixed space
// between the others. Held by std::shared_ptr.
class BarButtonItem {
public:
    enum class Kind { Plain, FixedSpace };
    using Action = std::function<void()>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action = {});
    // The view takes its own touches; the item has no action.
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    // A gap of `width` points (negative pulls the next item towards the edge).
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    Kind kind() const { return m_kind; }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::shared_ptr<Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image) { m_image = std::move(image); }
    const std::shared_ptr<View>& customView() const { return m_customView; }
    double width() const { return m_width; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // What a tap on the item does: runs its action when it is enabled.
    void tap() const;

private:
    Kind m_kind { Kind::Plain };
    std::string m_title;
    std::shared_ptr<Image> m_image;
    std::shared_ptr<View> m_customView;
    Action m_action;
    double m_width { 0 };
    bool m_enabled { true };
};

}
