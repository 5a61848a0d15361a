/*
 * Builds the paged guide and decides when it ends. viewDidLoad stacks background, scroll view and
 * dots, takes the picture names from GuideRules and joins both pan recognizers to swipeGuideView,
 * the scroll view's one by way of scrollHandlePan. After that the scroll callbacks drive the
 * state: scrolling moves the dots, coming to rest on the last page makes a new start button, and
 * scrolling back fades it out. Button and pans all end in exit, which runs the owner's block.
 */
#include "Shell/GuideViewController.h"

#include "Shell/GuideRules.h"
#include "Shell/Base/UpdateManager.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

void GuideViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    auto& screenView = *view();
    const ui::Rect bounds = screenView.bounds();
    const ui::Rect screen = ui::Screen::main().bounds();

    // The scene: the background under the paged pictures, and the dots over them.
    bkImgView = std::make_shared<ui::ImageView>(bounds);
    screenView.addSubview(bkImgView);
    scrollview = std::make_shared<ui::ScrollView>(bounds);
    scrollview->setBackgroundColor(ui::Color::clearColor());
    scrollview->setShowsHorizontalScrollIndicator(false);
    scrollview->setShowsVerticalScrollIndicator(false);
    screenView.addSubview(scrollview);
    pageCtrl = std::make_shared<GuidePageControl>();
    // Dots that show on the pages' light ground: the current one in the app's red.
    pageCtrl->setPageIndicatorTintColor(ui::Color::fromRGB255(169, 169, 169));
    pageCtrl->setCurrentPageIndicatorTintColor(ui::Color::fromRGB255(212, 44, 44));
    screenView.addSubview(pageCtrl);

    scrollview->setDelegate(std::dynamic_pointer_cast<GuideViewController>(shared_from_this()));
    scrollview->setPagingEnabled(true);
    scrollview->setBounces(false);

    const auto pictures = GuideRules::picturesForScreenHeight(screen.height());
    guides = pictures.pages;
    bkImgView->setImage(ui::Image::named(pictures.background));

    const ui::Rect frame = scrollview->frame();
    scrollview->setContentSize({ static_cast<double>(guides.size()) * frame.width(), frame.height() });
    for (size_t i = 0; i < guides.size(); ++i) {
        auto picture = ui::Image::named(guides[i]);
        auto page = std::make_shared<ui::ImageView>(GuideRules::pictureFrame(i, picture->size(), bounds.height()));
        page->setImage(std::move(picture));
        scrollview->addSubview(page);
    }
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    // The handlers hold the controller weakly, because the controller keeps the views that the
    // recognizers are attached to; a strong capture could keep them all alive in a cycle.
    std::weak_ptr<GuideViewController> weak = std::dynamic_pointer_cast<GuideViewController>(shared_from_this());
    pan->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->swipeGuideView(recognizer);
    });
    screenView.addGestureRecognizer(pan);
    scrollview->panGestureRecognizer()->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->scrollHandlePan(recognizer);
    });

    updatemanager = UpdateManager::sharedManager();
    // The callback given to the manager does not own it, so a late answer finds either a living
    // manager or nothing to do.
    std::weak_ptr<UpdateManager> weakManager = updatemanager;
    updatemanager->needUpdate([weakManager](bool synchronise) {
        if (auto manager = weakManager.lock(); manager && synchronise)
            manager->updateTopForumsData();
    });

    // This frame also places the start button, which is laid out from the dots' centre: in a view
    // 568 high the dots' centre is at 543 and the button's top at 521.
    pageCtrl->setFrame(GuideRules::pageControlFrame(screen.width(), bounds.height()));
    pageCtrl->setNumberOfPages(static_cast<int>(guides.size()));
}

void GuideViewController::exit()
{
    if (button1Block)
        button1Block();
}

void GuideViewController::swipeGuideView(ui::GestureRecognizer& recognizer)
{
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan)
        return;
    const ui::View* reference = pan->view();
    // Only the Began state passes, so the later moves of the same drag do not run the block again.
    if (GuideRules::panLeaves(pan->state(), pan->translationInView(reference), pan->velocityInView(reference)))
        exit();
}

void GuideViewController::scrollHandlePan(ui::GestureRecognizer& recognizer)
{
    // With four pages at width 320 the pan counts from offset 960 on.
    if (GuideRules::scrollPanMayLeave(scrollview->contentOffset().x, scrollview->frame().width(), guides.size()))
        swipeGuideView(recognizer);
}

void GuideViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    const double width = scrollView.frame().width();
    const double offset = scrollView.contentOffset().x;
    pageCtrl->setCurrentPage(GuideRules::pageForOffset(offset, width));
    // The alpha test keeps the fade from being started again at each scroll event once the button
    // has left full opacity. At width 320 the offset must also be below 640.
    if (button && GuideRules::buttonGivesWay(offset, width, button->alpha())) {
        // The copies tie the animation to this button, even if the member is replaced by a newer
        // one meanwhile.
        auto shown = button;
        auto dots = pageCtrl;
        ui::View::animate(GuideRules::kFadeDuration, [shown, dots] {
            shown->setAlpha(0);
            dots->setAlpha(1);
        });
    }
}

void GuideViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    // Worked out afresh from the resting offset: 960 at width 320 gives page 3, the last of four.
    const int page = GuideRules::pageForOffset(scrollView.contentOffset().x, scrollView.frame().width());
    if (!GuideRules::isLastPage(page, guides.size()))
        return;
    // The button of an earlier arrival goes: one start button at a time.
    if (button)
        button->removeFromSuperview();
    button = std::make_shared<ui::Button>(
        GuideRules::startButtonFrame(ui::Screen::main().applicationFrame().width(), pageCtrl->center().y));
    button->setBackgroundColor(ui::Color::clearColor());
    button->setImage(ui::Image::named("按钮_03"));
    view()->addSubview(button);
    std::weak_ptr<GuideViewController> weak = std::dynamic_pointer_cast<GuideViewController>(shared_from_this());
    button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->exit();
    });
    // The fade needs a transparent start; the animation below then raises the button to full
    // opacity.
    button->setAlpha(0);
    auto shown = button;
    auto dots = pageCtrl;
    ui::View::animate(GuideRules::kFadeDuration, [shown, dots] {
        shown->setAlpha(1);
        dots->setAlpha(0);
    });
}
