#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace ui {

// The bar of tab buttons along the bottom of a tab bar controller.
class TabBar : public View {
public:
    using View::View;

    // The bar's own colour (barTintColor) against the colour of the selected tab (tintColor).
    std::optional<Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<Color> color) { m_barTintColor = color; }
    std::optional<Color> tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<Color> color) { m_tintColor = color; }
    const std::shared_ptr<Image>& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<Image> image) { m_backgroundImage = std::move(image); }
    const std::shared_ptr<Image>& selectionIndicatorImage() const { return m_selectionIndicatorImage; }
    void setSelectionIndicatorImage(std::shared_ptr<Image> image) { m_selectionIndicatorImage = std::move(image); }

    static constexpr double height = 49;

private:
    std::optional<Color> m_barTintColor;
    std::optional<Color> m_tintColor;
    std::shared_ptr<Image> m_backgroundImage;
    std::shared_ptr<Image> m_selectionIndicatorImage;
};

}
