/*
 * Draws a drawer row whose background depends on its place in the list. The constructor builds the
 * icon and the two labels; layoutSubviews adds the glass and the top line once, then adjusts both
 * to translucentBktype at every pass. After that field changes on a cell, a new layout must be
 * requested, or the old piece stays in view.
 */
#include "Shell/RightCell.h"

#include "Views/HorizonLine.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

const char* RightCell::glassImageName(int type)
{
    switch (type) {
    case 0: return "黑玻璃上";
    case 1: return "黑玻璃中";
    default: return "黑玻璃下";
    }
}

RightCell::RightCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    // The layout file's outlets: the icon at the left, the title beside it, the state at the right.
    iconImgView = std::make_shared<ui::ImageView>(ui::Rect(24, 7, 16, 16));
    label = std::make_shared<ui::Label>(ui::Rect(52, 0, 120, 30));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(ui::Color::whiteColor());
    statelabel = std::make_shared<ui::Label>(ui::Rect(170, 0, 50, 30));
    statelabel->setBackgroundColor(ui::Color::clearColor());
    statelabel->setFont(ui::Font::systemFont(13));
    statelabel->setTextColor(ui::Color::lightGrayColor());
    contentView()->addSubview(iconImgView);
    contentView()->addSubview(label);
    contentView()->addSubview(statelabel);
}

void RightCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    if (!m_glass) {
        m_glass = std::make_shared<ui::ImageView>(bounds());
        addSubview(m_glass);
        // The glass is a child of the cell itself, so it has to go behind the content view, whose
        // clear background lets it show through.
        sendSubviewToBack(m_glass.get());
    }
    m_glass->setFrame(bounds());
    m_glass->setImage(ui::Image::named(glassImageName(translucentBktype)));
    if (!m_topLine) {
        m_topLine = std::make_shared<HorizonLine>(ui::Rect(0, 0, bounds().width(), 1));
        m_topLine->setLineColor(ui::Color::whiteColor());
        m_topLine->setAlpha(0.3);
        addSubview(m_topLine);
    }
    // Set both ways at every pass, since a reused cell may have stood elsewhere before: hidden for
    // 0, shown for 1 and 2.
    m_topLine->setHidden(translucentBktype == 0);
}
