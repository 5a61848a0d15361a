/*
 * Takes pictures of views through the Renderer, either into a new Snapshot or again into an
 * existing one, after bringing the view's layout up to date, and ties each picture to its view by
 * a weak pointer that does not keep the view alive.
 */
#include "platform/ui/Snapshot.h"

#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <utility>

namespace ui {

Snapshot::Snapshot(Image&& picture, const View& view)
    : Image(std::move(picture))
    , m_source(view.weak_from_this())
    , m_opaque(view.isOpaque())
{
}

void Snapshot::retaken(const View& view)
{
    m_source = view.weak_from_this();
    m_opaque = view.isOpaque();
}

Rect Snapshot::areaOf(const View& view)
{
    return Renderer::visibleBounds(view);
}

bool Snapshot::retake(Snapshot& picture, const View& view)
{
    auto& drawn = const_cast<View&>(view);
    drawn.layoutIfNeeded();
    // The scale is compared first, so a picture of another scale is refused before anything is
    // drawn into it.
    if (picture.scale() != Screen::main().scale() || !Renderer::resnapshot(picture, drawn, areaOf(view)))
        return false;
    // The source and opacity change only once the new pixels are in.
    picture.retaken(view);
    return true;
}

std::shared_ptr<Snapshot> Snapshot::ofView(const View& view)
{
    // The renderer lays out what is pending first, as the screen would before showing it.
    auto& drawn = const_cast<View&>(view);
    drawn.layoutIfNeeded();
    auto picture = Renderer::snapshot(drawn, areaOf(view), Screen::main().scale());
    return std::make_shared<Snapshot>(std::move(*picture), view);
}

}
