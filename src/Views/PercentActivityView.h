#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

// The thin strip under the title bar in which a picture slides along while a refresh runs.
class PercentActivityView : public ui::View {
public:
    explicit PercentActivityView(ui::Rect frame);

    // Shows the strip on the view and slides the picture one screen width per PassDuration
    // until `finished` is set; a pass still running from an earlier show carries on.
    void showForView(const std::shared_ptr<ui::View>& view);

    // Set, the strip hides and leaves its parent at the end of the current pass.
    bool finished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }

    const std::shared_ptr<ui::ImageView>& percentImageView1() const { return m_percentImageView1; }
    const std::shared_ptr<ui::ImageView>& percentImageView2() const { return m_percentImageView2; }

    static constexpr double PassDuration = 1.0;

    // A screen's refresh strip: made with `frame` the first time, shown on `host` unless it is
    // shown already (a running pass carries on).
    static void show(std::shared_ptr<PercentActivityView>& strip, ui::Rect frame, const std::shared_ptr<ui::View>& host);
    // The refresh ended: the screen's strip, if it has one, leaves its parent at once.
    static void finish(const std::shared_ptr<PercentActivityView>& strip);

private:
    void placePictures();
    void slide();

    std::shared_ptr<ui::ImageView> m_percentImageView1;
    std::shared_ptr<ui::ImageView> m_percentImageView2;
    bool m_finished { false };
    bool m_sliding { false };
};
