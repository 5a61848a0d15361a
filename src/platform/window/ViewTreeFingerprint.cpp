/*
 * Walks the window trees depth first and folds what could change their picture into one 64-bit
 * number, while a flag beside it gathers the redraw marks of the views that show. The order of the
 * adds is part of the result, so the same views stacked differently give another digest.
 */
#include "platform/window/ViewTreeFingerprint.h"

#include "platform/ui/Window.h"

#include <bit>
#include <cstring>

namespace ui {

namespace {

// The renderer draws nothing of a view below this alpha.
constexpr double kMinimumVisibleAlpha = 0.01;

class Digest {
public:
    void add(uint64_t value)
    {
        // FNV-1a over the value's bytes, then a final mix so that close values spread.
        for (int shift = 0; shift < 64; shift += 8) {
            m_hash ^= (value >> shift) & 0xff;
            m_hash *= 0x100000001b3ull;
        }
    }
    // Feeds the bit pattern, so the slightest change of a coordinate counts; 0.0 and -0.0 differ
    // too.
    void add(double value) { add(std::bit_cast<uint64_t>(value)); }
    void add(const void* pointer) { add(uint64_t(reinterpret_cast<uintptr_t>(pointer))); }
    void add(const Rect& rect)
    {
        add(rect.origin.x);
        add(rect.origin.y);
        add(rect.size.width);
        add(rect.size.height);
    }
    void add(const Color& color)
    {
        add(color.red);
        add(color.green);
        add(color.blue);
        add(color.alpha);
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash { 0xcbf29ce484222325ull };
};

void visit(View& view, Digest& digest, bool& marked)
{
    digest.add(&view);
    if (view.isHidden() || view.alpha() < kMinimumVisibleAlpha) {
        // What it shows is nothing, whatever changes inside; its marks wait until it shows.
        digest.add(uint64_t(0));
        return;
    }
    if (view.needsDisplay()) {
        marked = true;
        // Clearing here makes a mark count once: a second take straight after finds it gone.
        view.clearNeedsDisplay();
    }
    digest.add(view.bounds());
    digest.add(view.center().x);
    digest.add(view.center().y);
    const AffineTransform& transform = view.transform();
    for (double value : { transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty })
        digest.add(value);
    digest.add(view.alpha());
    digest.add(view.backgroundColor());
    // Clipping takes bit 0 and the content mode the bits above it: mode 2 with clipping gives 1 |
    // 4 = 5.
    digest.add(uint64_t(view.clipsToBounds()) | uint64_t(view.contentMode()) << 1);
    digest.add(view.layer().cornerRadius());
    digest.add(view.layer().borderWidth());
    digest.add(view.layer().borderColor());
    // The count fixes where a subtree ends: without it, A holding B and C would add the same run
    // of values as A holding B holding C.
    digest.add(uint64_t(view.subviews().size()));
    for (const auto& subview : view.subviews())
        visit(*subview, digest, marked);
}

}

ViewTreeFingerprint::Take ViewTreeFingerprint::take(const std::vector<std::shared_ptr<Window>>& windows)
{
    Digest digest;
    Take take;
    digest.add(uint64_t(windows.size()));
    for (const auto& window : windows)
        visit(*window, digest, take.marked);
    take.digest = digest.value();
    return take;
}

}
