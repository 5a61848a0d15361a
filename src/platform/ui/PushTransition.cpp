#include "platform/ui/PushTransition.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"

namespace ui {

void PushTransition::push(NavigationController& navigation, std::shared_ptr<ViewController> controller)
{
    if (!controller)
        return;
    const auto& view = navigation.view();
    view->layoutIfNeeded();
    auto outgoing = Snapshot::ofView(*view);
    auto previousTop = navigation.topViewController();
    navigation.pushViewController(controller, false);
    if (navigation.topViewController() != controller || previousTop == controller)
        return;
    view->layoutIfNeeded();
    slide(*view, std::move(outgoing), Snapshot::ofView(*view));
}

std::shared_ptr<View> PushTransition::slide(View& container, std::shared_ptr<Image> outgoing, std::shared_ptr<Image> incoming)
{
    // The pictures cover what the screen shows of the container, which may be taller.
    Rect bounds = container.bounds();
    Rect shown = Snapshot::areaOf(container);
    if (shown.isEmpty())
        shown = bounds;
    double width = Screen::main().bounds().width();
    auto overlay = std::make_shared<View>(bounds);
    overlay->setClipsToBounds(true);
    auto from = std::make_shared<ImageView>(shown);
    from->setImage(std::move(outgoing));
    auto to = std::make_shared<ImageView>(shown.offset(width, 0));
    to->setImage(std::move(incoming));
    overlay->addSubview(from);
    overlay->addSubview(to);
    container.addSubview(overlay);
    View::animate(duration, 0, AnimationCurveEaseInOut,
        [&] {
            from->setFrame(shown.offset(-width, 0));
            to->setFrame(shown);
        },
        [overlay](bool) { overlay->removeFromSuperview(); });
    return overlay;
}

}
