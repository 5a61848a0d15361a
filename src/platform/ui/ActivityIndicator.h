#pragma once

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinning wheel that shows work in progress: 37 × 37 in the large style, 20 × 20
// otherwise. Hidden while stopped unless told otherwise.
class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    // Keeps the frame's size.
    explicit ActivityIndicator(Rect frame, ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    ActivityIndicatorStyle style() const { return m_style; }
    // Changes the colour and the size to the style's.
    Color color() const { return m_color; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    void setHidesWhenStopped(bool hides);

    static Size sizeForStyle(ActivityIndicatorStyle style);
    Size sizeThatFits(Size) const override { return sizeForStyle(m_style); }
    // Twelve spokes in its colour, fading around the wheel.
    void draw(Painter& painter) override;

private:
    static Color colorForStyle(ActivityIndicatorStyle style);

    ActivityIndicatorStyle m_style;
    Color m_color;
    bool m_animating { false };
    bool m_hidesWhenStopped { true };
};

}
