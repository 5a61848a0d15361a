/*
 * Holds the on-screen keyboard's state, lays out its keys, finds the key for a point, applies a
 * press to a text input and draws the keys. The state belongs to the current process context;
 * showing and hiding update it first and then post the begin and end frames. `keys` is the one
 * source of the layout, used by both `keyAt` and `draw`, so touches match the picture as long as
 * width, type and page are the same. Key frames count from the keyboard's own top left corner,
 * while the shown and hidden frames are in the screen's coordinates.
 */
#include "platform/ui/Keyboard.h"

#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ui {

namespace {

// Starts hidden, on unshifted letters; `postWillHide` returns it to these values, so the next show
// begins on the letters again.
struct KeyboardState {
    bool visible { false };
    Keyboard::Page page { Keyboard::Page::Letters };
    bool shifted { false };
};

KeyboardState& state()
{
    return base::ProcessContext::current().service<KeyboardState>();
}

}

// A height set in the environment changes the keyboard's frames only: the key rows keep their
// fixed tops, and the number pad is laid out for `defaultHeight`.
double Keyboard::height()
{
    return base::ProcessContext::current().environment().keyboardHeight.value_or(defaultHeight);
}

bool Keyboard::isVisible() { return state().visible; }

Keyboard::Page Keyboard::page() { return state().page; }

bool Keyboard::isShifted() { return state().shifted; }

namespace {

base::Value rectValue(const Rect& r)
{
    return base::Value::Dictionary { { "x", r.minX() }, { "y", r.minY() }, { "width", r.width() }, { "height", r.height() } };
}

// Takes a number stored either as a double or as an integer; a missing key or another type counts
// as 0.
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

// Gives an empty rectangle when the notification has no dictionary, lacks the key or holds
// something else under it.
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

// The keyboard comes or goes over the windows: the renderer draws it with them, so they draw again.
void markWindows()
{
    for (const auto& window : Application::shared().windows())
        window->setNeedsDisplay();
}

void post(const char* name, const Rect& begin, const Rect& end)
{
    // `endFrame` reads "frameEnd" back through `rectFrom`, so the key names here and there must
    // stay the same.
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

// The same size as the shown frame but starting at the screen's bottom edge, so the slide between
// the two is purely vertical.
Rect Keyboard::hiddenFrame()
{
    Rect screen = Screen::main().bounds();
    return { 0, screen.maxY(), screen.width(), height() };
}

Rect Keyboard::endFrame(const base::Notification& notification)
{
    return rectFrom(notification, "frameEnd");
}

void Keyboard::postWillShow()
{
    // Read before the flag is set: a show while already visible then begins and ends at the same
    // frame. The flag is set before the post, so observers find the keyboard visible.
    Rect begin = state().visible ? shownFrame() : hiddenFrame();
    state().visible = true;
    markWindows();
    post(KeyboardWillShowNotification, begin, shownFrame());
}

void Keyboard::postWillHide()
{
    // Page and shift are reset along with the flag, before observers hear of the hide.
    state().visible = false;
    state().page = Page::Letters;
    state().shifted = false;
    markWindows();
    post(KeyboardWillHideNotification, shownFrame(), hiddenFrame());
}

// Empty unless the keyboard is up and the first responder sits in this window, so other windows
// see no keyboard. The result is in the window's coordinates: a keyboard top at 264 on the screen
// is at 244 in a window whose frame starts at 20.
Rect Keyboard::frameIn(const Window& window)
{
    auto responder = Application::shared().firstResponder();
    if (!isVisible() || !responder || !responder->isDescendantOf(&window))
        return {};
    Rect shown = shownFrame();
    Rect frame = window.frame();
    return { shown.minX() - frame.minX(), shown.minY() - frame.minY(), shown.width(), shown.height() };
}

namespace {

// The phone's portrait keys on a keyboard 320 points wide: letter keys 26 wide 6 apart, rows 39
// high 15 apart; the number pad's keys 6 apart in four rows filling the default height.
constexpr double kKeyHeight = 39;
// Each top is 54 below the one before, 39 of key and 15 of space, so the last row ends at 213.
constexpr double kRowTop[] = { 12, 66, 120, 174 };

std::vector<Keyboard::Key> numberPad(double width)
{
    // Gaps across grow with the width, those down stay 6. At 320 points the three keys share 320 -
    // 24 = 296, about 98.7 each; down, four keys and five gaps add up to the default height.
    const double gap = 6 * width / 320;
    const double keyWidth = (width - 4 * gap) / 3;
    const double keyHeight = (Keyboard::defaultHeight - 5 * 6) / 4;
    const char* labels[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "删除" };
    std::vector<Keyboard::Key> keys;
    for (int i = 0; i < 12; ++i) {
        const std::string label = labels[i];
        if (label.empty())
            continue; // the corner beside 0 is blank
        // Column is `i % 3` and row `i / 3`: "0" has index 10, so it stands in the middle of the
        // fourth row.
        const Rect frame { gap + (i % 3) * (keyWidth + gap), 6 + (i / 3) * (keyHeight + 6), keyWidth, keyHeight };
        if (i == 11)
            keys.push_back({ .frame = frame, .label = label, .function = true, .action = Keyboard::KeyAction::Delete });
        else
            keys.push_back({ .frame = frame, .label = label, .text = label });
    }
    return keys;
}

}

std::vector<Keyboard::Key> Keyboard::keys(double width, KeyboardType type, Page page)
{
    // The pads have a single layout, so `page` is ignored for them.
    if (type == KeyboardType::NumberPad || type == KeyboardType::PhonePad)
        return numberPad(width);
    const double scale = width / 320;
    const double keyWidth = 26 * scale;
    const double gap = 6 * scale;
    std::vector<Key> keys;
    // A row of keys of one width centred across the keyboard; a letter types in lower case.
    auto row = [&](const std::vector<std::string_view>& labels, double top, double left, double right) {
        const double count = double(labels.size());
        const double room = right - left;
        // Ten keys at 320 points could be (320 - 54) / 10 = 26.6 wide, so they stay at 26 and the
        // row starts at (320 - 260 - 54) / 2 = 3. Keys become narrower only when the row would not
        // fit.
        const double w = std::min(keyWidth, (room - (count - 1) * gap) / count);
        double x = left + (room - count * w - (count - 1) * gap) / 2;
        for (std::string_view label : labels) {
            keys.push_back({ .frame = { x, top, w, kKeyHeight }, .label = std::string(label), .text = base::Text::lowercase(label) });
            x += w + gap;
        }
    };
    // Cuts the text byte by byte, so it suits ASCII labels only. The pieces are views into the
    // text, which must outlive them; the callers pass literals.
    auto letters = [](std::string_view text) {
        std::vector<std::string_view> labels;
        for (size_t i = 0; i < text.size(); ++i)
            labels.push_back(text.substr(i, 1));
        return labels;
    };
    const double side = 36 * scale;
    const double inner = 3 * scale + side + gap; // from the edge to the keys between the side keys
    if (page == Page::Letters) {
        row(letters("QWERTYUIOP"), kRowTop[0], 0, width);
        row(letters("ASDFGHJKL"), kRowTop[1], 0, width);
        row(letters("ZXCVBNM"), kRowTop[2], 0, width);
        keys.push_back({ .frame = { 3 * scale, kRowTop[2], side, kKeyHeight }, .label = "\u21E7", .function = true, .action = KeyAction::Shift });
    } else {
        row(letters("1234567890"), kRowTop[0], 0, width);
        row(letters("-/:;()$&@\""), kRowTop[1], 0, width);
        // Fewer and wider keys between the side keys, as wide as the room allows.
        const double room = width - 2 * inner;
        // At 320 points `inner` is 45 and the room 230, which gives keys (230 - 24) / 5 = 41.2
        // wide; the last ends at 275, one gap before the delete key at 281.
        const double w = (room - 4 * gap) / 5;
        double x = inner;
        for (char c : std::string_view(".,?!'")) {
            const std::string label(1, c);
            keys.push_back({ .frame = { x, kRowTop[2], w, kKeyHeight }, .label = label, .text = label });
            x += w + gap;
        }
    }
    keys.push_back({ .frame = { width - 3 * scale - side, kRowTop[2], side, kKeyHeight }, .label = "删除", .function = true, .action = KeyAction::Delete });
    const bool letterPage = page == Page::Letters;
    // The key carries the page it leads to, which `press` copies into the state; its label names
    // that page, not the current one.
    keys.push_back({ .frame = { 3 * scale, kRowTop[3], 2 * side + gap, kKeyHeight }, .label = letterPage ? "123" : "ABC", .function = true,
        .action = KeyAction::ChangePage, .page = letterPage ? Page::Symbols : Page::Letters });
    const double returnWidth = 74 * scale;
    const double spaceLeft = 3 * scale + 2 * side + 2 * gap;
    const double returnLeft = width - 3 * scale - returnWidth;
    // Space takes what the fixed keys leave: at 320 points it runs from 87 to 237, with return
    // starting at 243.
    keys.push_back({ .frame = { spaceLeft, kRowTop[3], returnLeft - gap - spaceLeft, kKeyHeight }, .label = "空格", .text = " " });
    keys.push_back({ .frame = { returnLeft, kRowTop[3], returnWidth, kKeyHeight }, .label = "换行", .function = true, .action = KeyAction::Return });
    return keys;
}

std::optional<Keyboard::Key> Keyboard::keyAt(Point point, double width, KeyboardType type, Page page)
{
    std::optional<Key> nearest;
    double best = keyGrace;
    for (Key& key : keys(width, type, page)) {
        const Rect& f = key.frame;
        // Each distance is 0 while the point lies between the key's edges on that axis, so both
        // are 0 only inside the key or on its edge.
        const double dx = std::max({ f.minX() - point.x, 0.0, point.x - f.maxX() });
        const double dy = std::max({ f.minY() - point.y, 0.0, point.y - f.maxY() });
        const double distance = std::hypot(dx, dy);
        if (distance == 0)
            return std::move(key);
        // A touch between keys goes to the nearest one, and of two equally near the earlier in the
        // list stays. The second test lets a first key exactly `keyGrace` away count; beyond that
        // the answer is empty.
        if (distance < best || (!nearest && distance <= best)) {
            best = distance;
            nearest = std::move(key);
        }
    }
    return nearest;
}

// No first responder, or one that is not a text input, gives the default type, which `draw` then
// lays out.
KeyboardType Keyboard::currentType()
{
    auto input = std::dynamic_pointer_cast<TextInput>(Application::shared().firstResponder());
    return input ? input->inputTraits().keyboardType : KeyboardType::Default;
}

bool Keyboard::composes(const TextInputTraits& traits)
{
    return !traits.secureTextEntry && traits.keyboardType != KeyboardType::NumberPad && traits.keyboardType != KeyboardType::PhonePad;
}

// "12-3a+4" becomes "1234" for the number pad and "123+4" for the phone pad; other types take the
// text unchanged. Bytes of non-ASCII UTF-8 characters match nothing and drop out.
std::string Keyboard::typableText(KeyboardType type, std::string_view text)
{
    if (type != KeyboardType::NumberPad && type != KeyboardType::PhonePad)
        return std::string(text);
    const std::string_view signs = type == KeyboardType::PhonePad ? "+*#" : "";
    std::string typable;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || signs.find(c) != std::string_view::npos)
            typable += c;
    }
    return typable;
}

// `input` may be null: shift and page still change, and only the edits are left out.
void Keyboard::press(const Key& key, TextInput* input)
{
    KeyboardState& keyboard = state();
    switch (key.action) {
    case KeyAction::Type: {
        std::string text = key.text;
        // Shift holds for one typing key, space included, and is cleared before the input is told.
        // Key texts are lower case, so "q" becomes "Q"; characters outside a to z stay as they
        // are.
        if (keyboard.shifted) {
            for (char& c : text) {
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            }
            keyboard.shifted = false;
        }
        if (input)
            input->insertText(text);
        break;
    }
    case KeyAction::Shift:
        keyboard.shifted = !keyboard.shifted;
        break;
    case KeyAction::Delete:
        if (input)
            input->deleteBackward();
        break;
    case KeyAction::Return:
        if (input)
            input->insertReturn();
        break;
    case KeyAction::ChangePage:
        keyboard.page = key.page;
        // Shift does not carry over to the other page.
        keyboard.shifted = false;
        break;
    }
}

void Keyboard::draw(Painter& painter, Rect frame)
{
    painter.fillRect(frame, Color::fromRGB255(209, 213, 219));
    const bool shifted = isShifted();
    for (const Key& key : keys(frame.width(), currentType(), page())) {
        // Moves the key from the keyboard's own coordinates to where `frame` stands.
        Rect box { frame.minX() + key.frame.minX(), frame.minY() + key.frame.minY(), key.frame.width(), key.frame.height() };
        // A key stands on a darker edge a point below it; the shift key lights up while on.
        const bool lit = !key.function || (key.action == KeyAction::Shift && shifted);
        painter.fillRect({ box.minX(), box.minY() + 1, box.width(), box.height() }, Color::fromRGB255(136, 138, 142), 5);
        painter.fillRect(box, lit ? Color::whiteColor() : Color::fromRGB255(172, 179, 188), 5);
        // Counts bytes: one-character ASCII labels get the large font, longer ones the small font.
        const bool single = key.label.size() == 1;
        painter.drawText(key.label, Font::systemFont(single ? 20 : 15), Color::blackColor(), box,
            { .alignment = TextAlignment::Center, .numberOfLines = 1, .centreVertically = true });
    }
}

}
