#pragma once

#include "platform/gfx/Image.h"

#include <memory>

namespace ui {

class View;

// A picture of a view as it looks at the moment it is taken: the part of its bounds that its
// window shows (a container taller than the screen is pictured at the screen's height), at the
// screen's scale, opaque when the view is, drawn by the Renderer. It also records which view it
// shows, so that whoever looks at it can tell the screens apart.
class Snapshot : public Image {
public:
    static std::shared_ptr<Snapshot> ofView(const View& view);
    // Takes `picture` again of `view`, in its own pixels: false, with the picture unchanged, when
    // the view's picture would have another size or scale.
    static bool retake(Snapshot& picture, const View& view);
    // The part of the view's bounds the picture shows (Renderer::visibleBounds).
    static Rect areaOf(const View& view);

    // The view the picture was taken of, while it lives.
    std::shared_ptr<const View> sourceView() const { return m_source.lock(); }
    // Whether it was taken of that view.
    bool isOf(const View* view) const { return view && sourceView().get() == view; }
    bool isOpaque() const { return m_opaque; }

    // `picture` is what the Renderer drew of the view; its pixels move into the snapshot.
    Snapshot(Image&& picture, const View& view);
    // Records that the snapshot's pixels were drawn again (Renderer::redraw), of `view`.
    void retaken(const View& view);

private:
    std::weak_ptr<const View> m_source;
    bool m_opaque;
};

}
