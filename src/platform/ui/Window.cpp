/*
 * Connects a window to the application's window list, to its root view controller and to the
 * on-screen keyboard. Showing and hiding go through setHidden, which registers the window and
 * tells the root controller. The root view is turned to the status bar's orientation, while the
 * window itself keeps its own bounds. Touches over the keyboard are claimed in hitTest, and
 * m_pressedKey carries the key from touch down to touch up. Registering needs a window owned by a
 * shared_ptr.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"

#include <utility>

namespace ui {

Window::Window()
    : View(Screen::main().bounds())
{
    // The base method is called so that a new window starts hidden without reaching the
    // application, which could not be given a shared_ptr to it yet.
    View::setHidden(true);
}

Window::Window(Rect frame)
    : View(frame)
{
    View::setHidden(true);
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow()
{
    auto self = std::static_pointer_cast<Window>(weak_from_this().lock());
    if (self)
        Application::shared().setKeyWindow(self);
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow().get() == this;
}

void Window::setHidden(bool hidden)
{
    View::setHidden(hidden);
    if (hidden) {
        Application::shared().hideWindow(this);
    } else if (auto self = std::static_pointer_cast<Window>(weak_from_this().lock())) {
        Application::shared().showWindow(self);
    }
    // The controller is told only when its state really changes: showing a window whose root is
    // already on screen does nothing here. The local copy keeps the controller alive if its own
    // callback replaces it.
    if (auto root = m_rootViewController; root && root->isOnScreen() == hidden) {
        root->beginAppearanceTransition(!hidden, false);
        root->endAppearanceTransition();
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    auto self = weak_from_this().lock();
    auto old = std::move(m_rootViewController);
    m_rootViewController = controller;
    bool visible = !isHidden();
    if (visible)
        ViewController::beginScreenChange(old.get(), controller.get(), false);
    // The old view may have been moved to another parent meanwhile, and must not be pulled out of
    // there. Asking isViewLoaded first avoids loading a view just to remove it.
    if (old && old->isViewLoaded() && old->view()->superview().get() == this)
        old->view()->removeFromSuperview();
    if (controller) {
        const auto& view = controller->view();
        placeRootView(*view);
        addSubview(view);
    }
    if (visible)
        ViewController::finishScreenChange(old.get(), controller.get());
}

void Window::placeRootView()
{
    if (!m_rootViewController || !m_rootViewController->isViewLoaded())
        return;
    const auto& view = m_rootViewController->view();
    if (view->superview().get() == this)
        placeRootView(*view);
}

void Window::placeRootView(View& view)
{
    Rect area = bounds();
    InterfaceOrientation orientation = Application::shared().statusBarOrientation();
    if (orientation == InterfaceOrientation::Portrait) {
        // The rotation is cleared first, so that the frame is set on an unturned view.
        if (!view.transform().isIdentity())
            view.setTransform({});
        view.setFrame(area);
        return;
    }
    constexpr double quarter = 1.5707963267948966;
    double angle = orientation == InterfaceOrientation::LandscapeRight ? quarter
        : orientation == InterfaceOrientation::LandscapeLeft          ? -quarter
                                                                      : 2 * quarter;
    view.setTransform(AffineTransform::makeRotation(angle));
    // A quarter turn swaps the sides: in a window 320 by 480 the view gets bounds of 480 by 320
    // and, turned about the centre (160, 240), covers the window exactly.
    Size size = isLandscape(orientation) ? Size(area.height(), area.width()) : area.size;
    view.setBounds({ view.bounds().origin, size });
    view.setCenter(area.center());
}

void Window::setWindowLevel(double level)
{
    m_windowLevel = level;
    Application::shared().sortWindows();
}

std::shared_ptr<View> Window::hitTest(Point point)
{
    // The keyboard is not a view, so the window itself takes touches there, ahead of whatever view
    // lies beneath.
    if (Keyboard::frameIn(*this).containsPoint(point) && !isHidden() && isUserInteractionEnabled())
        return shared_from_this();
    return View::hitTest(point);
}

std::optional<Keyboard::Key> Window::keyboardKeyAt(Point point) const
{
    const Rect keyboard = Keyboard::frameIn(*this);
    if (!keyboard.containsPoint(point))
        return std::nullopt;
    return Keyboard::keyAt({ point.x - keyboard.minX(), point.y - keyboard.minY() }, keyboard.width(), Keyboard::currentType(), Keyboard::page());
}

bool Window::touchesBegan(const std::vector<const Touch*>& touches)
{
    if (touches.empty() || !Keyboard::frameIn(*this).containsPoint(touches.front()->locationInView(this)))
        return View::touchesBegan(touches);
    m_pressedKey = keyboardKeyAt(touches.front()->locationInView(this));
    // The touch is kept whatever key was found, so it does not go on to the view's own handling.
    return true;
}

void Window::touchesEnded(const std::vector<const Touch*>& touches)
{
    auto pressed = std::exchange(m_pressedKey, std::nullopt);
    // A key counts only when the finger lifts on the one it went down on; sliding off cancels it.
    if (!pressed || touches.empty() || keyboardKeyAt(touches.front()->locationInView(this)) != pressed)
        return;
    auto self = weak_from_this().lock(); // typing may end editing, and the screen with it
    // The input is null when the first responder takes no text, and press is still called, with a
    // null pointer.
    auto input = std::dynamic_pointer_cast<TextInput>(Application::shared().firstResponder());
    Keyboard::press(*pressed, input.get());
    // The keyboard's page and shift are drawn by the renderer, not by a view.
    setNeedsDisplay();
}

void Window::touchesCancelled(const std::vector<const Touch*>&)
{
    m_pressedKey.reset();
}

}
