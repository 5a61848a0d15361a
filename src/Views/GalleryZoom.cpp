#include "Views/GalleryZoom.h"

#include "Shell/Base/MLNavigationController.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace GalleryZoom {

namespace {

// A null controller or one of another kind fails the cast and is left alone.
void setDragBack(const std::shared_ptr<ui::NavigationController>& navigation, bool enabled)
{
    if (auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(navigation))
        dragBack->canDragBack = enabled;
}

}

void zoomIn(const std::shared_ptr<ui::ImageView>& picture, bool keepContentMode, std::function<void()> opened)
{
    auto window = ui::Application::shared().keyWindow();
    // Returning here also means that `opened` is not called.
    if (!picture || !window)
        return;
    auto cover = std::make_shared<ui::View>(window->bounds());
    cover->setBackgroundColor(ui::Color::blackColor());
    cover->setAlpha(0);
    // The cover fills the window, so a place in window coordinates serves as the copy's frame
    // within it.
    auto copy = std::make_shared<ui::ImageView>(picture->convertRectTo(picture->bounds(), window.get()));
    copy->setImage(picture->image());
    if (keepContentMode)
        copy->setContentMode(picture->contentMode());
    cover->addSubview(copy);
    window->addSubview(cover);
    // The changes use the locals by reference, while the completion runs later and so holds the
    // cover and the callback itself.
    ui::View::animate(kSeconds, [&] {
        copy->setFrame(window->bounds());
        copy->setContentMode(ui::ContentMode::ScaleAspectFit);
        cover->setAlpha(1);
    }, [cover, opened = std::move(opened)](bool) {
        cover->removeFromSuperview();
        if (opened)
            opened();
    });
}

void push(const std::shared_ptr<ui::NavigationController>& navigation, const std::shared_ptr<PlexoPhotoScrollViewController>& gallery)
{
    if (!navigation)
        return;
    navigation->pushViewController(gallery, false);
    setDragBack(navigation, false);
}

void close(PlexoPhotoScrollViewController& gallery, const std::shared_ptr<ui::ImageView>& fakeImgView, const std::shared_ptr<ui::View>& place)
{
    // Fetched before the pop, after which the gallery no longer belongs to the controller.
    auto navigation = gallery.navigationController();
    setDragBack(navigation, true);
    if (navigation)
        navigation->popViewControllerAnimated(false);
    if (!fakeImgView)
        return;
    ui::Rect target;
    auto window = ui::Application::shared().keyWindow();
    if (place && window)
        target = place->convertRectTo(place->bounds(), window.get());
    // Held weakly, so the animation does not keep the backdrop alive; without a superview, only
    // the picture is moved and removed.
    std::weak_ptr<ui::View> backdrop = fakeImgView->superview();
    ui::View::animate(kSeconds, [&] {
        fakeImgView->setFrame(target);
        if (auto back = backdrop.lock())
            back->setAlpha(0);
    }, [fakeImgView, backdrop](bool) {
        fakeImgView->removeFromSuperview();
        if (auto back = backdrop.lock())
            back->removeFromSuperview();
    });
}

}
