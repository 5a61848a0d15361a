#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Label;
}

// The dark badge in the middle of the article that names the body's font size while it changes:
// a "T" over the size's name. It fades in and out over 0.2 s.
class FontView : public ui::View {
public:
    static std::shared_ptr<FontView> fontView();
    explicit FontView(ui::Rect frame);
    ~FontView() override;

    // Names the size; a size that is not one of the four leaves the name as it is.
    void setFontSize(float size);
    float fontSize() const { return m_fontSize; }
    // Adds the badge to the view, centred, and fades it in.
    void showFromView(const std::shared_ptr<ui::View>& view);
    // Fades out, then leaves its view.
    void hide();
    // Hides the badge `seconds` from now, instead of any hide already scheduled; nothing while
    // a fade runs and the delay is 0.
    void hideAfterDelay(int seconds);

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> contentLabel;
    bool animating = false;

private:
    float m_fontSize = 0;
    base::TaskHandle m_hide;
};
