#pragma once

#include <functional>
#include <memory>

namespace ui {
class ImageView;
class NavigationController;
class View;
}

class PlexoPhotoScrollViewController;

// The way into and out of a plain picture gallery from a picture on a screen: a copy of the
// picture grows from its place to the whole key window over a black cover, the gallery is pushed
// without animation and with the drag-back off; closed, the gallery is popped, the drag-back on
// again, and its full-window copy shrinks back onto the picture's place while its backdrop fades.
namespace GalleryZoom {

constexpr double kSeconds = 0.5;

// `opened` runs once the copy fills the window (the cover gone); nothing without a key window.
// `keepContentMode` starts the copy with the picture's own content mode.
void zoomIn(const std::shared_ptr<ui::ImageView>& picture, bool keepContentMode, std::function<void()> opened);
void push(const std::shared_ptr<ui::NavigationController>& navigation, const std::shared_ptr<PlexoPhotoScrollViewController>& gallery);
// `place`: the picture to shrink onto; without one, the window's corner.
void close(PlexoPhotoScrollViewController& gallery, const std::shared_ptr<ui::ImageView>& fakeImgView, const std::shared_ptr<ui::View>& place);

}
