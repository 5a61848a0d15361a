#pragma once

#include "platform/ui/View.h"

#include <vector>

// A clear view that keeps a colour's red, green and blue for what it draws.
class Drawer : public ui::View {
public:
    Drawer() : Drawer(ui::Rect {}) { }
    explicit Drawer(ui::Rect frame);

    const std::vector<double>& colorRGBArray() const { return m_colorRGBArray; }
    // Keeps the colour's red, green and blue, read from its description without counting its parts.
    void changeUIColorToRGB(ui::Color color);

private:
    std::vector<double> m_colorRGBArray;
};
