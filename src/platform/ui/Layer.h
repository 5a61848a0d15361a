#pragma once

#include "platform/ui/Color.h"

namespace ui {

// The drawing properties of a view that the platform keeps on its layer: rounded corners, the
// border and clipping. Every view owns exactly one.
class Layer {
public:
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    Color borderColor() const { return m_borderColor; }
    void setBorderColor(Color color) { m_borderColor = color; }
    // Clips the content and sublayers to the bounds (the view's clipsToBounds).
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }

private:
    double m_cornerRadius { 0 };
    double m_borderWidth { 0 };
    Color m_borderColor { Color::blackColor() };
    bool m_masksToBounds { false };
};

}
