#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class HorizonLine;

namespace ui {
class ImageView;
class Label;
}

// A row of the right drawer: an icon and a title on a piece of dark glass, the top, middle or
// bottom piece by `translucentBktype` (0, 1, any other), with a faint white line on top of every
// piece but the top one. The glass and the line are made the first time the cell lays itself out.
class RightCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellD";
    // The glass picture of a type.
    static const char* glassImageName(int type);

    RightCell();
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> iconImgView;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Label> statelabel;
    int translucentBktype = 0;

    const std::shared_ptr<ui::ImageView>& glass() const { return m_glass; }
    const std::shared_ptr<HorizonLine>& topLine() const { return m_topLine; }

private:
    std::shared_ptr<ui::ImageView> m_glass;
    std::shared_ptr<HorizonLine> m_topLine;
};
