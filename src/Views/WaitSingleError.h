#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
}

// "很抱歉，无法与服务器连接" under a transparent button as large as the view, to which the screen
// attaches its retry.
class WaitSingleError : public ui::View {
public:
    explicit WaitSingleError(ui::Rect frame);

    const std::shared_ptr<ui::Label>& errLabel() const { return m_errLabel; }
    const std::shared_ptr<ui::Button>& btn() const { return m_btn; }
    // Never created.
    const std::shared_ptr<ui::ImageView>& statusImageView() const { return m_statusImageView; }

    // A clear, centred, grey label of any number of lines: the look of the error texts.
    static std::shared_ptr<ui::Label> makeErrorLabel(ui::Rect frame, std::string text);

private:
    std::shared_ptr<ui::Label> m_errLabel;
    std::shared_ptr<ui::Button> m_btn;
    std::shared_ptr<ui::ImageView> m_statusImageView;
};
