#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>

// One tile of picked media: a framed thumbnail ("add more" until the owner sets a picture), a
// transparent button over the whole tile, a hidden play mark for videos and a hidden delete
// button in the top-left corner, on top. The owner gives the buttons their actions.
class ImageDeleteView : public ui::View {
public:
    ImageDeleteView() : ImageDeleteView(ui::Rect {}) { }
    explicit ImageDeleteView(ui::Rect frame);

    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return m_deleteButton; }
    const std::shared_ptr<ui::Button>& actionButton() const { return m_actionButton; }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return m_iconImageView; }
    // The tile's kind, for the owner; 0 when made.
    int showType() const { return m_showType; }
    void setShowType(int type) { m_showType = type; }

private:
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::Button> m_deleteButton;
    std::shared_ptr<ui::Button> m_actionButton;
    std::shared_ptr<ui::ImageView> m_iconImageView;
    int m_showType { 0 };
};
