/*
 * Lays out the launch screen, then asks the update manager whether there is something to show. The
 * answer arrives in checkFinished: without a flashUnit it stops there and the app's own launch
 * timer moves on; with one, adsShowing holds that timer's hand-over back until hideAd clears it
 * and tells the router.
 */
#include "Shell/ADViewController.h"

#include "Model/Entity/FlashUnit.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"

std::shared_ptr<ui::ImageView> ADViewController::adImgview() const
{
    std::lock_guard lock(m_adMutex);
    return m_adImgview;
}

void ADViewController::setAdImgview(std::shared_ptr<ui::ImageView> view)
{
    // The lock covers the pointer alone, not the view it leads to.
    std::lock_guard lock(m_adMutex);
    m_adImgview = std::move(view);
}

void ADViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    auto& screenView = *view();
    screenView.setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect screen = ui::Screen::main().bounds();

    // The scene: the advertisement's place, filled from the top, and the fixed bottom picture.
    auto ad = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, screen.width(), screen.height() - kBottomHeight });
    // On a 568-point screen the picture takes 448 points and the bottom one the remaining 120;
    // filling by aspect may overflow the frame, hence the clipping.
    ad->setContentMode(ui::ContentMode::ScaleAspectFill);
    ad->setClipsToBounds(true);
    screenView.addSubview(ad);
    setAdImgview(ad);
    bottomImgview = std::make_shared<ui::ImageView>(ui::Rect { 0, screen.height() - kBottomHeight, screen.width(), kBottomHeight });
    bottomImgview->setImage(ui::Image::named("launch_bottom"));
    screenView.addSubview(bottomImgview);

    // Set before needUpdate, because checkFinished reads it.
    updatemanager = UpdateManager::sharedManager();
    std::weak_ptr<ADViewController> weak = std::dynamic_pointer_cast<ADViewController>(shared_from_this());
    updatemanager->needUpdate([weak](bool synchronise) {
        if (auto self = weak.lock())
            self->checkFinished(synchronise);
    });
}

void ADViewController::checkFinished(bool synchronise)
{
    if (synchronise)
        updatemanager->updateTopForumsData();
    if (!updatemanager->flashUnit)
        return;
    AppState::shared().adsShowing = true;
    ui::WebImage::setImageWithURL(adImgview(), updatemanager->flashUnit->img);
    std::weak_ptr<ADViewController> weak = std::dynamic_pointer_cast<ADViewController>(shared_from_this());
    base::RunLoop::main().after(kAdDuration, [weak] {
        if (auto self = weak.lock())
            self->hideAd();
    });
}

void ADViewController::hideAd()
{
    // Cleared first: the delegate's hideAd returns early while the flag is set.
    AppState::shared().adsShowing = false;
    if (auto router = AppRouter::current())
        router->launchAdDone();
}
