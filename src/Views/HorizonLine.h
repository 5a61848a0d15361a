#pragma once

#include "platform/ui/View.h"

#include <vector>

// A horizontal rule along the top edge of its frame. The stroke is centred on the edge, so half
// of its width shows inside the view; a line never given a colour is black.
class HorizonLine : public ui::View {
public:
    HorizonLine() : HorizonLine(ui::Rect {}) { }
    explicit HorizonLine(ui::Rect frame);

    void setLineColor(ui::Color color);
    void setLineHeight(double height);
    // Keeps the colour's red, green and blue when its description has exactly five parts, and
    // none otherwise.
    void changeUIColorToRGB(ui::Color color);

    double height() const { return m_height; }
    const std::vector<double>& colorRGBArray() const { return m_colorRGBArray; }

    void draw(ui::Painter& painter) override;

private:
    double m_height { 1.0 };
    std::vector<double> m_colorRGBArray;
};
