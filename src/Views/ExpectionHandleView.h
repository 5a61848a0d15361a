#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}

// The empty or error placeholder: a text of the screen's choice. Its picture is laid out to
// nothing whenever the view moves, so the text always shows alone.
class ExpectionHandleView : public ui::View {
public:
    using View::View;

    // The placeholder as its layout "ExpectionHandleView" describes it: a picture and a label.
    static std::shared_ptr<ExpectionHandleView> instanseFromNib();

    const std::shared_ptr<ui::Label>& errLabel() const { return m_errLabel; }
    const std::shared_ptr<ui::ImageView>& errImg() const { return m_errImg; }

protected:
    void didMoveToSuperview() override;

private:
    std::shared_ptr<ui::Label> m_errLabel;
    std::shared_ptr<ui::ImageView> m_errImg;
};
