#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/TextAlignment.h"

#include <memory>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace ui {

class AttributedString;
// Plain text laid out by Painter::layOutText, and attributed text by layOutAttributedText.
struct LaidOutText;
struct LaidOutAttributedText;

// How text is set into a rectangle.
struct TextOptions {
    TextAlignment alignment { TextAlignment::Left };
    LineBreakMode lineBreakMode { LineBreakMode::WordWrap };
    // At most this many lines; 0 for as many as the rectangle holds.
    int numberOfLines { 0 };
    // Centre the lines vertically in the rectangle (a label), or start at its top (a text view).
    bool centreVertically { false };
};

// Draws into a Cairo context in points: the renderer gives each view a painter whose origin is
// the view's bounds origin, so a view paints in its own coordinates. Text is laid out with
// PangoText, as the Pango text measurer measures it. Main thread only.
class Painter {
public:
    explicit Painter(cairo_t* cr);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cairo() const { return m_cr; }

    // `save` and `restore` keep and bring back the transform and the clip, in pairs.
    void save();
    void restore();
    void translate(double dx, double dy);
    // False, changing nothing, for a transform that flattens everything (nothing it maps shows).
    bool concat(const AffineTransform& transform);
    // Everything painted from `beginLayer` to its `endLayer` is put down at once with `alpha`,
    // as a view with an alpha below 1 looks.
    void beginLayer();
    void endLayer(double alpha);
    void clipToRect(Rect rect, double cornerRadius = 0);
    // Whether nothing drawn within `rect` (in the current coordinates) could show: it lies wholly
    // outside the clip.
    bool isClippedOut(Rect rect) const;
    // The smallest rectangle (in the current coordinates) holding every point drawing can reach.
    Rect clipBounds() const;

    void fillRect(Rect rect, Color color, double cornerRadius = 0);
    // A border of `width` inside the rectangle.
    void strokeRect(Rect rect, Color color, double width, double cornerRadius = 0);
    void fillEllipse(Rect rect, Color color);
    void drawLine(Point from, Point to, Color color, double width);
    // A closed polygon through the points in order, filled under the non-zero winding rule, and
    // its outline of `width` centred on the edges.
    void fillPolygon(const std::vector<Point>& points, Color color);
    void strokePolygon(const std::vector<Point>& points, Color color, double width);

    // The picture stretched over the rectangle, or between its caps when it is resizable.
    void drawImage(const Image& image, Rect rect, double alpha = 1);

    // Plain text in one font and colour, and attributed text (whose runs bring their own fonts,
    // colours, kerning and paragraph styles; `color` is used where a run sets none). Lines that
    // do not fit the rectangle's height or `numberOfLines` are left out, the last one shortened
    // as the line-break mode says.
    void drawText(std::string_view text, const Font& font, Color color, Rect rect, const TextOptions& options = {});
    void drawAttributedText(const AttributedString& text, Color color, Rect rect, const TextOptions& options = {});
    // drawText in two steps, so that a view can keep the laid-out text and draw it again while
    // its text, font, size and options stay: the text laid out for a rectangle of `size`, and
    // drawn into `rect` (of that size). Laying out is what text costs; drawing it again is cheap.
    // A release of the fonts (PangoText::releaseFonts) empties laid-out text, which then draws
    // nothing: it is laid out again for the next draw.
    std::shared_ptr<const LaidOutText> layOutText(std::string_view text, const Font& font, Size size, const TextOptions& options = {});
    void drawLaidOutText(const LaidOutText& text, Color color, Rect rect);
    // drawAttributedText in the same two steps, kept and released the same way.
    std::shared_ptr<const LaidOutAttributedText> layOutAttributedText(const AttributedString& text, Size size, const TextOptions& options = {});
    void drawLaidOutAttributedText(const LaidOutAttributedText& text, Color color, Rect rect);

    // The painter of the view whose drawRect runs now; null outside drawRect.
    static Painter* current();

private:
    friend class View;
    // Makes a painter current for the scope of a drawRect call.
    class CurrentScope {
    public:
        explicit CurrentScope(Painter& painter);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Painter* m_previous;
    };

    void roundedRectPath(Rect rect, double radius);
    void polygonPath(const std::vector<Point>& points);
    void setColor(Color color);

    cairo_t* m_cr;
};

}
