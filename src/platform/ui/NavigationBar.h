#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/gfx/Size.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

// The bar along the top of a navigation controller: it shows the navigation item of the top
// controller, with the item beneath as its back item.
class NavigationBar : public View {
public:
    // How the title is drawn; unset values keep the platform's look.
    struct TitleTextAttributes {
        std::optional<Font> font;
        std::optional<Color> textColor;
        std::optional<Color> shadowColor;
        std::optional<Size> shadowOffset;
        bool operator==(const TitleTextAttributes&) const = default;
    };

    // Values that every bar made from then on starts with (the platform's appearance settings
    // for all bars).
    struct Appearance {
        std::optional<Color> barTintColor;
        std::shared_ptr<Image> backgroundImage;
        TitleTextAttributes titleTextAttributes;
    };
    static Appearance& appearance();

    NavigationBar();
    explicit NavigationBar(Rect frame);

    // The items of the controllers on the stack, bottom first.
    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items) { m_items = std::move(items); }
    std::shared_ptr<NavigationItem> topItem() const;
    // The item beneath the top one, or null.
    std::shared_ptr<NavigationItem> backItem() const;

    // The bar's own colour (barTintColor) against the colour of its buttons (tintColor).
    std::optional<Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<Color> color) { m_barTintColor = color; }
    std::optional<Color> tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<Color> color) { m_tintColor = color; }
    const std::shared_ptr<Image>& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<Image> image) { m_backgroundImage = std::move(image); }
    const TitleTextAttributes& titleTextAttributes() const { return m_titleTextAttributes; }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }

    static constexpr double height = 44;

private:
    void applyAppearance();

    std::vector<std::shared_ptr<NavigationItem>> m_items;
    std::optional<Color> m_barTintColor;
    std::optional<Color> m_tintColor;
    std::shared_ptr<Image> m_backgroundImage;
    TitleTextAttributes m_titleTextAttributes;
    bool m_translucent { true };
};

}
