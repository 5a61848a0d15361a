/*
 * Lays out a poll's title row and switches its lower part between two forms. The constructor
 * creates the views of both forms, and apply fills the texts and shows either the total or the
 * group of banners and letters, depending on the row's sides flag.
 */
#include "News/Detail/VoteTitleCell.h"

#include "News/Detail/ArticleCellParts.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

using namespace ArticleCellParts;

namespace {

// The caps keep the picture's ends unstretched when it is drawn wider. If the picture is not
// found, the view is still returned, just without an image.
std::shared_ptr<ui::ImageView> banner(ui::Rect frame, const char* name, ui::EdgeInsets caps)
{
    auto made = std::make_shared<ui::ImageView>(frame);
    if (auto image = ui::Image::named(name))
        made->setImage(image->resizable(caps));
    return made;
}

std::shared_ptr<ui::Label> letter(ui::Rect frame, ui::Color colour, const char* text)
{
    auto made = label(frame, 19, colour, text);
    made->setFont(ui::Font::boldSystemFont(19));
    return made;
}

}

VoteTitleCell::VoteTitleCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    plain(*this);
    const double W = ui::Screen::main().bounds().width();
    titleLabel = label({ 15, 10, W - 55, 20 }, 17, kDarkText);
    stateLabel = label({ 15, 34, 180, 17 }, 14, kGreyText);
    kindLabel = label({ W - 44, 10, 29, 16 }, 10, ui::Color::whiteColor());
    kindLabel->setBackgroundColor(ui::Color::fromRGB255(232, 91, 79));
    kindLabel->setTextAlignment(ui::TextAlignment::Center);
    kindLabel->layer().setCornerRadius(3);
    // Without clipping, the label's background would be drawn square past the rounded corners.
    kindLabel->setClipsToBounds(true);
    // Ends at W - 115 + 100 = W - 15, the same right edge as the kind tag above (W - 44 + 29).
    totalLabel = label({ W - 115, 34, 100, 17 }, 14, kGreyText);
    totalLabel->setTextAlignment(ui::TextAlignment::Right);
    m_sides = { banner({ 15, 65, 122, 20 }, "vote_red", { 0, 4, 0, 13 }), letter({ 145, 65, 16, 20 }, kRed, "V"),
        letter({ 158, 65, 16, 20 }, kBlue, "S"), banner({ 183, 65, 122, 20 }, "vote_blue", { 0, 14, 0, 4 }) };
    for (const auto& view : std::vector<std::shared_ptr<ui::View>> { titleLabel, stateLabel, kindLabel, totalLabel })
        contentView()->addSubview(view);
    for (const auto& view : m_sides)
        contentView()->addSubview(view);
}

void VoteTitleCell::apply(const ArticleVoteLayout::TitleRow& row)
{
    titleLabel->setText(row.title);
    stateLabel->setText(row.state);
    kindLabel->setText(row.kind);
    totalLabel->setText(row.total);
    // The total and the sides exclude each other; both are set each time because the cell may last
    // have shown the other form.
    totalLabel->setHidden(row.sides);
    for (const auto& view : m_sides)
        view->setHidden(!row.sides);
}
