#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}

// The loading view of a screen's first load: a circle turning in quarter turns above the text
// "正在加载，请稍候...". The contact-import variant shows a percentage above its own text.
class WaitView : public ui::View {
public:
    explicit WaitView(ui::Rect frame);
    // The contact-import variant.
    static std::shared_ptr<WaitView> initWithContactLoading(ui::Rect frame);

    // Turns the circle a quarter turn every QuarterTurnDuration until stopRoll; nothing while
    // rolling. A start during the last turn after a stop keeps that turn going instead of
    // starting a second loop.
    void startRoll();
    // Reads as stopped at once; the circle finishes its turn and rests upright.
    void stopRoll();
    bool isRolling() const { return m_isRolling; }

    bool showContact() const { return m_showContact; }
    int angle() const { return m_angle; }
    const std::shared_ptr<ui::Label>& progressLabel() const { return m_progressLabel; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return m_tipsLabel; }
    const std::shared_ptr<ui::ImageView>& circle() const { return m_circle; }
    // Never created.
    const std::shared_ptr<ui::ImageView>& waitImageView() const { return m_waitImageView; }

    static constexpr double QuarterTurnDuration = 0.3;

protected:
    WaitView(ui::Rect frame, bool showContact);

private:
    // One quarter turn to `m_angle` degrees; at its end the loop goes on or comes to rest.
    void turn();

    int m_angle { 90 };
    bool m_quit { false };
    bool m_showContact { false };
    std::shared_ptr<ui::Label> m_progressLabel;
    std::shared_ptr<ui::Label> m_tipsLabel;
    bool m_isRolling { false };
    // A quarter turn is under way (also while stopping, when isRolling already reads no).
    bool m_turning { false };
    std::shared_ptr<ui::ImageView> m_circle;
    std::shared_ptr<ui::ImageView> m_waitImageView;
};
