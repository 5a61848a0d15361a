#include "platform/ui/FontWarmUp.h"

#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ui {

namespace {

// Views fainter than this are not drawn (as the renderer has it).
constexpr double kMinimumVisibleAlpha = 0.01;

}

// One picture of the screen's size, drawn over and over: what it holds is never looked at.
struct FontWarmUp::Scratch {
    Scratch(int width, int height)
        : surface(ImageSurface::create(width, height))
    {
    }
    ~Scratch() { cairo_surface_destroy(surface); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    cairo_surface_t* surface;
};

FontWarmUp::FontWarmUp(const std::vector<std::shared_ptr<View>>& roots)
{
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if (*root)
            m_pending.push_back(*root);
    }
}

FontWarmUp::~FontWarmUp() = default;

bool FontWarmUp::step(double budgetSeconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double scale = Screen::main().scale();
    const Size screen = Screen::main().bounds().size;
    bool drewOne = false;
    while (!m_pending.empty()) {
        if (drewOne && std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds)
            break;
        auto view = m_pending.back().lock();
        m_pending.pop_back();
        if (!view || view->isHidden() || view->alpha() < kMinimumVisibleAlpha)
            continue;
        // What of it shows, at most a screenful: the rest of a tall view is drawn as it scrolls in.
        Rect shown = Renderer::visibleBounds(*view);
        shown.size.width = std::min(shown.size.width, screen.width);
        shown.size.height = std::min(shown.size.height, screen.height);
        if (shown.isEmpty())
            continue;
        const auto& subviews = view->subviews();
        for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview)
            m_pending.push_back(*subview);
        // A picture's drawing loads nothing that stays.
        if (dynamic_cast<ImageView*>(view.get()))
            continue;
        if (!m_scratch)
            m_scratch = std::make_unique<Scratch>(int(std::ceil(screen.width * scale)), int(std::ceil(screen.height * scale)));
        cairo_t* cr = cairo_create(m_scratch->surface);
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, 0, shown.width(), shown.height());
        cairo_clip(cr);
        cairo_translate(cr, -shown.minX(), -shown.minY());
        {
            Painter painter(cr);
            view->draw(painter);
        }
        cairo_destroy(cr);
        drewOne = true;
    }
    return !m_pending.empty();
}

}
