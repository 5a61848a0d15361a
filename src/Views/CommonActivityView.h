#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ActivityIndicator;
class Label;
}

// The modal busy overlay: a clear mask over the whole overlay and, centred, a dark rounded
// square with a spinner and a message ("请稍候..." or "提交中...").
class CommonActivityView : public ui::View {
public:
    explicit CommonActivityView(ui::Rect frame);
    static std::shared_ptr<CommonActivityView> initWithFrame_message(ui::Rect frame, const std::string& message);

    // Adds the overlay to the view, faint until it reaches a window and fades in; with a
    // duration set, it dismisses itself after it.
    void showForView(const std::shared_ptr<ui::View>& view);
    // On the key window.
    void show();
    // With mask NO touches beside the square reach the view beneath.
    void showForView_atPosition_isMask(const std::shared_ptr<ui::View>& view, ui::Point point, bool mask);
    // When showing: fades out over FadeDuration, then stops the spinner and leaves the parent.
    // The work runs on the main thread; called from another thread, it waits for it there.
    void dismiss();
    void dismissAfterDelay(double seconds);
    // Dismisses the key window's subview tagged 9999, if it is an overlay.
    static void dismissCommonActivityView();

    bool isShowing() const { return m_isShowing; }
    double duration() const { return m_duration; }
    // Only a value above 0 is kept; on a showing overlay it also schedules a dismiss.
    void setDuration(double seconds);
    const std::string& msgStr() const { return m_msgStr; }
    void setMsgStr(std::string message) { m_msgStr = std::move(message); }

    const std::shared_ptr<ui::ActivityIndicator>& activity() const { return m_activity; }
    const std::shared_ptr<ui::Label>& textLabel() const { return m_textLabel; }
    const std::shared_ptr<ui::View>& bezelView() const { return m_bezelView; }
    const std::shared_ptr<ui::View>& transparent() const { return m_transparent; }

    static constexpr double FadeDuration = 0.3;
    static constexpr double FaintAlpha = 0.1;
    static constexpr int DismissableTag = 9999;

protected:
    void willMoveToWindow(ui::Window* window) override;
    void scheduleDismiss(double seconds);

    std::shared_ptr<ui::ActivityIndicator> m_activity;
    std::shared_ptr<ui::Label> m_textLabel;
    std::shared_ptr<ui::View> m_bezelView;
    std::shared_ptr<ui::View> m_transparent;

private:
    // dismiss, on the main thread.
    void fadeOut();

    bool m_isShowing { false };
    double m_duration { 0 };
    std::string m_msgStr;
};
