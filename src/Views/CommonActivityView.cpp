/*
 * Shows a busy square over a view and takes it away again by call or by timer. showForView makes
 * the overlay faint and adds it to the view; reaching a window then starts the spinner and the
 * fade-in. The ways to dismiss all end in fadeOut on the main thread, which removes the overlay
 * once its animation has finished. Because timers and the fade's completion use weak references to
 * the overlay, it must be owned by a shared_ptr.
 */
#include "Views/CommonActivityView.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

constexpr double BezelSide = 102;

}

CommonActivityView::CommonActivityView(ui::Rect frame)
    : View(frame)
{
    double w = frame.size.width;
    double h = frame.size.height;
    setBackgroundColor(ui::Color::clearColor());

    m_transparent = std::make_shared<ui::View>(ui::Rect { 0, 0, w, h });
    m_transparent->setBackgroundColor(ui::Color::clearColor());
    addSubview(m_transparent);

    // Centred in the frame: a width of 320 puts the left edge at (320 - 102) / 2 = 109.
    m_bezelView = std::make_shared<ui::View>(ui::Rect { (w - BezelSide) / 2, (h - BezelSide) / 2, BezelSide, BezelSide });
    m_bezelView->setBackgroundColor(ui::Color::fromRGB255(15, 15, 15, 0.85));
    m_bezelView->layer().setCornerRadius(10);
    m_bezelView->setClipsToBounds(true);
    addSubview(m_bezelView);

    m_activity = std::make_shared<ui::ActivityIndicator>(ui::Rect { 33, 22, 36, 36 }, ui::ActivityIndicatorStyle::WhiteLarge);
    m_bezelView->addSubview(m_activity);

    m_textLabel = std::make_shared<ui::Label>(ui::Rect { 0, 58, 100, 30 });
    m_textLabel->setTextAlignment(ui::TextAlignment::Center);
    m_textLabel->setBackgroundColor(ui::Color::clearColor());
    m_textLabel->setFont(ui::Font::boldSystemFont(16));
    m_textLabel->setTextColor(ui::Color::whiteColor());
    m_bezelView->addSubview(m_textLabel);
}

std::shared_ptr<CommonActivityView> CommonActivityView::initWithFrame_message(ui::Rect frame, const std::string& message)
{
    auto view = std::make_shared<CommonActivityView>(frame);
    view->m_textLabel->setText(message);
    view->m_msgStr = message;
    return view;
}

void CommonActivityView::showForView(const std::shared_ptr<ui::View>& view)
{
    // The faint values must be set before addSubview, because joining a window starts the fade up
    // to 1.
    setAlpha(FaintAlpha);
    m_bezelView->setAlpha(FaintAlpha);
    // The label is filled from the stored message at each show, so a message set with setMsgStr
    // appears at the next show, and text put straight into the label is overwritten.
    m_textLabel->setText(m_msgStr);
    view->addSubview(shared_from_this());
    if (m_duration > 0)
        scheduleDismiss(m_duration);
    m_isShowing = true;
}

void CommonActivityView::show()
{
    if (auto window = ui::Application::shared().keyWindow())
        showForView(window);
}

void CommonActivityView::showForView_atPosition_isMask(const std::shared_ptr<ui::View>& view, ui::Point point, bool mask)
{
    if (!mask)
        m_transparent->setFrame({});
    showForView(view);
    // The square is a subview of the overlay, so the point counts in the overlay's coordinates,
    // not in those of the view it is added to.
    m_bezelView->setCenter(point);
}

void CommonActivityView::willMoveToWindow(ui::Window*)
{
    m_activity->startAnimating();
    View::animate(FadeDuration, 0, ui::AnimationCurveEaseInOut, [&] {
        setAlpha(1);
        m_bezelView->setAlpha(1);
    });
}

void CommonActivityView::dismiss()
{
    // The fade and the removal change the view tree, which belongs to the main thread; the caller
    // holds the overlay until the work is done.
    base::RunLoop::main().invokeAndWait([this] { fadeOut(); });
}

void CommonActivityView::fadeOut()
{
    // A timer that fires before the overlay is shown or after it was removed ends here.
    if (!m_isShowing)
        return;
    View::animate(FadeDuration, 0, ui::AnimationCurveEaseInOut,
        [&] {
            setAlpha(FaintAlpha);
            m_bezelView->setAlpha(FaintAlpha);
        },
        [weakSelf = weak_from_this()](bool) {
            // The locked pointer also keeps the overlay alive through removeFromSuperview, which
            // may drop the last other reference.
            auto self = std::static_pointer_cast<CommonActivityView>(weakSelf.lock());
            if (!self)
                return;
            self->m_isShowing = false;
            self->m_activity->stopAnimating();
            self->removeFromSuperview();
        });
}

void CommonActivityView::dismissAfterDelay(double seconds)
{
    if (seconds > 0 && m_isShowing)
        scheduleDismiss(seconds);
}

void CommonActivityView::scheduleDismiss(double seconds)
{
    // Timers are not cancelled, so with several pending the earliest one starts the fade. The weak
    // reference lets the overlay go before its timer fires.
    base::RunLoop::main().after(seconds, [weakSelf = weak_from_this()] {
        if (auto self = std::static_pointer_cast<CommonActivityView>(weakSelf.lock()))
            self->dismiss();
    });
}

void CommonActivityView::setDuration(double seconds)
{
    // Zero and negative values leave the earlier duration in force, so a duration once set can be
    // changed but not cleared.
    if (seconds <= 0)
        return;
    m_duration = seconds;
    if (m_isShowing)
        scheduleDismiss(seconds);
}

void CommonActivityView::dismissCommonActivityView()
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return;
    for (const auto& subview : window->subviews()) {
        // The constructor sets no tag, so an owner must set it for the overlay to be found here.
        // The first tagged subview ends the search, even if it is no overlay.
        if (subview->tag() != DismissableTag)
            continue;
        if (auto overlay = std::dynamic_pointer_cast<CommonActivityView>(subview))
            overlay->dismiss();
        return;
    }
}
