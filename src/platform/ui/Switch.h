#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch of the platform's fixed size, 51 × 31 (the frame's size is ignored). A tap
// (a touch that ends inside) flips it and sends ValueChanged; setOn sends nothing.
class Switch : public Control {
public:
    static constexpr Size fixedSize { 51, 31 };

    Switch();
    // Only the origin of the frame is used.
    explicit Switch(Rect frame);

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    void setFrame(Rect frame) override;
    Size sizeThatFits(Size) const override { return fixedSize; }
    // A rounded track (the on tint when on, a grey outline when off) and the round thumb.
    void draw(Painter& painter) override;

protected:
    void endTracking(Point point) override;

private:
    bool m_on { false };
    Color m_onTintColor { Color::fromRGB255(76, 217, 100) };
    Color m_thumbTintColor { Color::whiteColor() };
};

}
