#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

// A red title banner that pops in at the top of a view and shrinks away again.
class LongBanner : public ui::View {
public:
    static constexpr double AnimationDuration = 0.2;

    // A banner for the view, added to it and shown.
    static std::shared_ptr<LongBanner> showInView(ui::View& view);
    // A banner across the top of the view (20 pt in from each side, 10 from the top, 20 high),
    // scaled to 0.6 and transparent until shown.
    static std::shared_ptr<LongBanner> initInView(const ui::View& view);

    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    // Runs when the banner starts to hide.
    void setHideCompanyBlock(std::function<void()> block) { m_hideCompanyBlock = std::move(block); }

    // Grows to 1.1 and turns opaque in 0.2 s.
    void show();
    // Hides after `seconds`.
    void hideAfter(double seconds);
    // Runs the hide block, then shrinks to 0.6 and fades out in 0.2 s and leaves its superview.
    void hide();

    explicit LongBanner(ui::Rect frame);

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::function<void()> m_hideCompanyBlock;
    base::Timer m_timer;
};
