#pragma once

#include "platform/ui/Control.h"
#include "platform/gfx/Image.h"

#include <map>
#include <memory>

namespace ui {

// A thumb on a horizontal track choosing a value between a minimum and a maximum. A touch that
// begins on the thumb drags it: the value follows the finger and each change sends ValueChanged
// (only at the end when not continuous); lifting the finger sends touch up inside or outside.
class Slider : public Control {
public:
    Slider();
    explicit Slider(Rect frame);

    double value() const { return m_value; }
    // Clamped to the minimum and the maximum. Sends nothing.
    void setValue(double value, bool animated = false);
    double minimumValue() const { return m_minimum; }
    // A minimum above the maximum raises the maximum with it.
    void setMinimumValue(double value);
    double maximumValue() const { return m_maximum; }
    // A maximum below the minimum lowers the minimum with it.
    void setMaximumValue(double value);
    void setContinuous(bool continuous) { m_continuous = continuous; }

    // Images per control state; a state without its own shows the normal state's.
    void setThumbImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> thumbImage(unsigned state = ControlStateNormal) const;
    void setMinimumTrackImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    void setMaximumTrackImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> currentThumbImage() const { return thumbImage(state()); }

    // Where the thumb is drawn: as large as its image (28 × 28 without one), centred on the
    // track at the value's position; the track runs between the thumb's two extreme centres.
    Rect thumbRect() const;
    Size sizeThatFits(Size size) const override;
    // The track (its images, or a 2-pt line: blue up to the thumb, grey after it) and the thumb.
    void draw(Painter& painter) override;

protected:
    bool beginTracking(Point point) override;
    bool continueTracking(Point point) override;
    void endTracking(Point point) override;

private:
    using Images = std::map<unsigned, std::shared_ptr<Image>>;
    static std::shared_ptr<Image> lookUp(const Images& images, unsigned state);
    Size thumbSize() const;
    double valueAt(double x) const;
    void follow(Point point);

    double m_value { 0 };
    double m_minimum { 0 };
    double m_maximum { 1 };
    bool m_continuous { true };
    double m_grabOffset { 0 }; // finger x minus thumb centre when the drag began
    double m_valueAtBegin { 0 };
    Images m_thumbImages;
    Images m_minimumTrackImages;
    Images m_maximumTrackImages;
};

}
