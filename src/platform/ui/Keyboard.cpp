#include "platform/ui/Keyboard.h"

#include "platform/base/ProcessContext.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <string_view>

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

Rect Keyboard::frameIn(const Window& window)
{
    auto responder = Application::shared().firstResponder();
    if (!isVisible() || !responder || !responder->isDescendantOf(&window))
        return {};
    Rect shown = shownFrame();
    Rect frame = window.frame();
    return { shown.minX() - frame.minX(), shown.minY() - frame.minY(), shown.width(), shown.height() };
}

std::vector<Keyboard::Key> Keyboard::keys(double width)
{
    // The phone's portrait letter keys: 26 points wide 6 apart, rows 39 high 15 apart, on a
    // keyboard 320 points wide; wider keyboards stretch the keys.
    const double scale = width / 320;
    const double keyWidth = 26 * scale;
    const double gap = 6 * scale;
    const double keyHeight = 39;
    const double rowTop[] = { 12, 66, 120, 174 };
    std::vector<Key> keys;
    auto row = [&](std::string_view letters, double top) {
        const size_t count = letters.size();
        double x = (width - double(count) * keyWidth - double(count - 1) * gap) / 2;
        for (char letter : letters) {
            keys.push_back({ { x, top, keyWidth, keyHeight }, std::string(1, letter) });
            x += keyWidth + gap;
        }
    };
    row("QWERTYUIOP", rowTop[0]);
    row("ASDFGHJKL", rowTop[1]);
    row("ZXCVBNM", rowTop[2]);
    const double side = 36 * scale;
    keys.push_back({ { 3 * scale, rowTop[2], side, keyHeight }, "\u21E7", true });
    keys.push_back({ { width - 3 * scale - side, rowTop[2], side, keyHeight }, "删除", true });
    keys.push_back({ { 3 * scale, rowTop[3], 2 * side + gap, keyHeight }, "123", true });
    const double returnWidth = 74 * scale;
    const double spaceLeft = 3 * scale + 2 * side + 2 * gap;
    const double returnLeft = width - 3 * scale - returnWidth;
    keys.push_back({ { spaceLeft, rowTop[3], returnLeft - gap - spaceLeft, keyHeight }, "空格" });
    keys.push_back({ { returnLeft, rowTop[3], returnWidth, keyHeight }, "换行", true });
    return keys;
}

void Keyboard::draw(Painter& painter, Rect frame)
{
    painter.fillRect(frame, Color::fromRGB255(209, 213, 219));
    for (const Key& key : keys(frame.width())) {
        Rect box { frame.minX() + key.frame.minX(), frame.minY() + key.frame.minY(), key.frame.width(), key.frame.height() };
        // A key stands on a darker edge a point below it.
        painter.fillRect({ box.minX(), box.minY() + 1, box.width(), box.height() }, Color::fromRGB255(136, 138, 142), 5);
        painter.fillRect(box, key.function ? Color::fromRGB255(172, 179, 188) : Color::whiteColor(), 5);
        const bool letter = key.label.size() == 1;
        painter.drawText(key.label, Font::systemFont(letter ? 20 : 15), Color::blackColor(), box,
            { .alignment = TextAlignment::Center, .numberOfLines = 1, .centreVertically = true });
    }
}

}
