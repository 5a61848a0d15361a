/*
 * Turns a drag of the thumb into a value and draws the result. beginTracking accepts a touch on or
 * near the thumb and remembers where it was grabbed; follow then maps the finger to a value
 * through valueAt and stores it with setValue, which clamps and asks for a redraw. thumbRect and
 * valueAt are inverses over the same travel, the width less one thumb, so a change to one needs
 * the matching change in the other.
 */
#include "platform/ui/Slider.h"

#include "platform/gfx/Painter.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double defaultThumb = 28;
constexpr double grabMargin = 10; // a touch this close to the thumb still takes it
}

Slider::Slider() = default;

Slider::Slider(Rect frame)
    : Control(frame)
{
}

void Slider::setValue(double value, bool)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    setNeedsDisplay();
}

void Slider::setMinimumValue(double value)
{
    // The range moves first and setValue then clamps the old value into it: 0.2 becomes 0.5 when
    // the minimum rises to 0.5. No event is sent.
    m_minimum = value;
    m_maximum = std::max(m_maximum, value);
    setValue(m_value);
}

void Slider::setMaximumValue(double value)
{
    m_maximum = value;
    m_minimum = std::min(m_minimum, value);
    setValue(m_value);
}

std::shared_ptr<Image> Slider::lookUp(const Images& images, unsigned state)
{
    // An entry holding a null image still counts as found, so such a state gets no image rather
    // than the normal state's.
    auto it = images.find(state);
    if (it == images.end())
        it = images.find(ControlStateNormal);
    return it == images.end() ? nullptr : it->second;
}

void Slider::setThumbImage(std::shared_ptr<Image> image, unsigned state)
{
    m_thumbImages[state] = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<Image> Slider::thumbImage(unsigned state) const
{
    return lookUp(m_thumbImages, state);
}

void Slider::setMinimumTrackImage(std::shared_ptr<Image> image, unsigned state)
{
    m_minimumTrackImages[state] = std::move(image);
    setNeedsDisplay();
}

void Slider::setMaximumTrackImage(std::shared_ptr<Image> image, unsigned state)
{
    m_maximumTrackImages[state] = std::move(image);
    setNeedsDisplay();
}

Size Slider::thumbSize() const
{
    auto image = currentThumbImage();
    return image ? image->size() : Size { defaultThumb, defaultThumb };
}

Rect Slider::thumbRect() const
{
    Size thumb = thumbSize();
    Rect b = bounds();
    double travel = std::max(0.0, b.width() - thumb.width);
    double range = m_maximum - m_minimum;
    // Guards the division when minimum and maximum are equal. In bounds 128 wide from 0 with a
    // 28-wide thumb, travel is 100, and 0.25 between 0 and 1 puts the left edge at 25 and the
    // centre at 39.
    double fraction = range > 0 ? (m_value - m_minimum) / range : 0;
    return { b.minX() + travel * fraction, b.midY() - thumb.height / 2, thumb.width, thumb.height };
}

Size Slider::sizeThatFits(Size size) const
{
    return { size.width, std::max(thumbSize().height, 23.0) };
}

double Slider::valueAt(double x) const
{
    Size thumb = thumbSize();
    Rect b = bounds();
    double travel = b.width() - thumb.width;
    if (travel <= 0)
        return m_minimum;
    // Half a thumb is taken off because x stands for a thumb centre: 39 gives (39 - 14) / 100 =
    // 0.25.
    double fraction = std::clamp((x - b.minX() - thumb.width / 2) / travel, 0.0, 1.0);
    return m_minimum + fraction * (m_maximum - m_minimum);
}

bool Slider::beginTracking(Point point)
{
    Rect thumb = thumbRect().inset(-grabMargin, -grabMargin);
    if (!thumb.containsPoint(point))
        return false;
    // Keeps the thumb from jumping to the finger: a grab 6 right of the centre stays 6 off for the
    // whole drag.
    m_grabOffset = point.x - thumbRect().midX();
    m_valueAtBegin = m_value;
    return true;
}

void Slider::follow(Point point)
{
    double old = m_value;
    setValue(valueAt(point.x - m_grabOffset));
    if (m_continuous && m_value != old)
        sendActions(ControlEvent::ValueChanged);
}

bool Slider::continueTracking(Point point)
{
    follow(point);
    return true;
}

void Slider::endTracking(Point point)
{
    follow(point);
    // Compared with the value at the start, so a drag that comes back to where it began sends
    // nothing.
    if (!m_continuous && m_value != m_valueAtBegin)
        sendActions(ControlEvent::ValueChanged);
}

void Slider::draw(Painter& painter)
{
    Rect thumb = thumbRect();
    Rect b = bounds();
    unsigned current = state();
    auto minimumImage = lookUp(m_minimumTrackImages, current);
    auto maximumImage = lookUp(m_maximumTrackImages, current);
    double trackHeight = minimumImage ? minimumImage->size().height : 2;
    double y = b.midY() - trackHeight / 2;
    Rect left { b.minX(), y, std::max(0.0, thumb.midX() - b.minX()), trackHeight };
    Rect right { thumb.midX(), y, std::max(0.0, b.maxX() - thumb.midX()), trackHeight };
    if (minimumImage)
        painter.drawImage(*minimumImage, left);
    else
        painter.fillRect(left, Color::fromRGB255(0, 122, 255), 1);
    if (maximumImage)
        painter.drawImage(*maximumImage, right);
    else
        painter.fillRect(right, Color::fromRGB255(183, 183, 183), 1);
    if (auto image = currentThumbImage()) {
        painter.drawImage(*image, thumb);
    } else {
        painter.fillEllipse(thumb.inset(-0.5, -0.5), Color::blackColor().withAlpha(0.15));
        painter.fillEllipse(thumb, Color::whiteColor());
    }
}

}
