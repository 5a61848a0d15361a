#include "platform/ui/PushTransition.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"

#include <utility>
#include <vector>

namespace ui {

void PushTransition::push(NavigationController& navigation, std::shared_ptr<ViewController> controller)
{
    if (!controller)
        return;
    const auto& view = navigation.view();
    view->layoutIfNeeded();
    auto outgoing = navigation.pictureOfView();
    auto previousTop = navigation.topViewController();
    navigation.pushViewController(controller, false);
    if (navigation.topViewController() != controller || previousTop == controller)
        return;
    view->layoutIfNeeded();
    slide(*view, std::move(outgoing));
}

std::shared_ptr<View> PushTransition::slide(View& container, std::shared_ptr<Image> outgoing)
{
    // The picture covers what the screen shows of the container, which may be taller.
    Rect bounds = container.bounds();
    Rect shown = Snapshot::areaOf(container);
    if (shown.isEmpty())
        shown = bounds;
    double width = Screen::main().bounds().width();
    // The container's own views come in live from one width to the right, each from where its
    // own transform puts it; only the screen that left needs a picture.
    std::vector<std::pair<std::shared_ptr<View>, AffineTransform>> incoming;
    for (const auto& view : container.subviews()) {
        incoming.emplace_back(view, view->transform());
        view->setTransform(view->transform().concat(AffineTransform::makeTranslation(width, 0)));
    }
    auto overlay = std::make_shared<View>(bounds);
    overlay->setClipsToBounds(true);
    auto from = std::make_shared<ImageView>(shown);
    from->setImage(std::move(outgoing));
    overlay->addSubview(from);
    container.addSubview(overlay);
    View::animate(duration, 0, AnimationCurveEaseInOut,
        [&] {
            from->setFrame(shown.offset(-width, 0));
            for (const auto& [view, transform] : incoming)
                view->setTransform(transform);
        },
        [overlay](bool) { overlay->removeFromSuperview(); });
    return overlay;
}

}
