#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

// The transient text notice: a short text in a dark rounded box in the middle of a view or
// window. It takes no touches (they reach the views beneath) and hides itself after a delay,
// 2.0 s unless told otherwise; hiding takes it off its view.
//
// One notice may be shown again: showing it while it is up replaces its text and starts the
// delay afresh (a pending hide is cancelled).
class Notice : public View {
public:
    static constexpr double defaultDelay = 2.0;

    Notice();

    // Makes a notice, shows it on the view and returns it.
    static std::shared_ptr<Notice> showText(const std::shared_ptr<View>& view, std::string text, double delay = defaultDelay);
    // The front-most notice shown on the view, or null.
    static std::shared_ptr<Notice> noticeOn(const View& view);

    const std::string& text() const { return m_label->text(); }
    void setText(std::string text);
    const std::shared_ptr<Label>& label() const { return m_label; }
    const std::shared_ptr<View>& box() const { return m_box; }

    // Lays the notice over the view, on top of its subviews, and schedules its hide after
    // `delay` seconds on the main run loop (never, for a negative delay).
    void showOn(const std::shared_ptr<View>& view, double delay = defaultDelay);
    void hide();
    bool isShowing() const { return m_showing; }

    // Called once each time the notice hides.
    std::function<void()> onHidden;

    void layoutSubviews() override;

private:
    std::shared_ptr<View> m_box;
    std::shared_ptr<Label> m_label;
    base::Timer m_hideTimer;
    bool m_showing { false };
};

}
