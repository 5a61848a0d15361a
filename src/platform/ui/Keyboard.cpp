#include "platform/ui/Keyboard.h"

#include "platform/base/ProcessContext.h"

#include "platform/ui/Screen.h"

namespace ui {

namespace {

struct KeyboardState {
    bool visible { false };
};

KeyboardState& state()
{
    return base::ProcessContext::current().service<KeyboardState>();
}

}

double Keyboard::height()
{
    return base::ProcessContext::current().environment().keyboardHeight.value_or(defaultHeight);
}

bool Keyboard::isVisible() { return state().visible; }

namespace {

base::Value rectValue(const Rect& r)
{
    return base::Value::Dictionary { { "x", r.minX() }, { "y", r.minY() }, { "width", r.width() }, { "height", r.height() } };
}

double number(const base::Value::Dictionary& dictionary, const char* key)
{
    auto it = dictionary.find(key);
    if (it == dictionary.end())
        return 0;
    if (const double* d = it->second.asDouble())
        return *d;
    if (const int64_t* i = it->second.asInteger())
        return static_cast<double>(*i);
    return 0;
}

Rect rectFrom(const base::Notification& notification, const char* key)
{
    const auto* info = notification.userInfo.asDictionary();
    if (!info)
        return {};
    auto it = info->find(key);
    if (it == info->end() || !it->second.asDictionary())
        return {};
    const auto& d = *it->second.asDictionary();
    return { number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height") };
}

void post(const char* name, const Rect& begin, const Rect& end)
{
    base::Value::Dictionary info { { "frameBegin", rectValue(begin) }, { "frameEnd", rectValue(end) },
        { "animationDuration", Keyboard::slideDuration } };
    base::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

}

Rect Keyboard::shownFrame()
{
    Rect screen = Screen::main().bounds();
    return { 0, screen.maxY() - height(), screen.width(), height() };
}

Rect Keyboard::hiddenFrame()
{
    Rect screen = Screen::main().bounds();
    return { 0, screen.maxY(), screen.width(), height() };
}

Rect Keyboard::endFrame(const base::Notification& notification)
{
    return rectFrom(notification, "frameEnd");
}

Rect Keyboard::beginFrame(const base::Notification& notification)
{
    return rectFrom(notification, "frameBegin");
}

double Keyboard::animationDuration(const base::Notification& notification)
{
    const auto* info = notification.userInfo.asDictionary();
    return info ? number(*info, "animationDuration") : 0;
}

void Keyboard::postWillShow()
{
    Rect begin = state().visible ? shownFrame() : hiddenFrame();
    state().visible = true;
    post(KeyboardWillShowNotification, begin, shownFrame());
}

void Keyboard::postWillHide()
{
    state().visible = false;
    post(KeyboardWillHideNotification, shownFrame(), hiddenFrame());
}

}
