#pragma once

#include "platform/ui/View.h"

#include <vector>

// A vertical rule along the left edge of its frame, 1 pt wide and centred on the edge; black
// until given a colour.
class VerticalLine : public ui::View {
public:
    VerticalLine() : VerticalLine(ui::Rect {}) { }
    explicit VerticalLine(ui::Rect frame);

    void setLineColor(ui::Color color);
    // Keeps the colour's red, green and blue, read from its description without counting its parts.
    void changeUIColorToRGB(ui::Color color);
    const std::vector<double>& colorRGBArray() const { return m_colorRGBArray; }

    void draw(ui::Painter& painter) override;

private:
    std::vector<double> m_colorRGBArray;
};
