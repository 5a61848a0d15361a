#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace ui {

Window::Window()
    : View(Screen::main().bounds())
{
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
}

void Window::setWindowLevel(double level)
{
    m_windowLevel = level;
    Application::shared().sortWindows();
}

}
