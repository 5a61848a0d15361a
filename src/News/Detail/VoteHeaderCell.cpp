/*
 * Builds the row's line and badge once in the constructor and leaves apply only their visibility
 * to set, so a reused cell is never rebuilt.
 */
#include "News/Detail/VoteHeaderCell.h"

#include "News/Detail/ArticleCellParts.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

VoteHeaderCell::VoteHeaderCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    ArticleCellParts::plain(*this);
    m_line = std::make_shared<ui::View>(ui::Rect { 0, 24, ui::Screen::main().bounds().width(), 1 });
    m_line->setBackgroundColor(ArticleCellParts::kLine);
    // The white badge spans y 13 to 37 and is added after the line at 24, so it covers the line's
    // middle. Radius 12 is half its height, which rounds the ends.
    m_badge = std::make_shared<ui::View>(ui::Rect { 15, 13, 70, 24 });
    m_badge->setBackgroundColor(ui::Color::whiteColor());
    m_badge->layer().setCornerRadius(12);
    m_badge->layer().setBorderWidth(1);
    m_badge->layer().setBorderColor(ArticleCellParts::kLine);
    auto logo = std::make_shared<ui::ImageView>(ui::Rect { 12, 4, 12, 16 });
    logo->setImage(ui::Image::named("vote_logo"));
    m_badge->addSubview(logo);
    m_badge->addSubview(ArticleCellParts::label({ 28, 2, 45, 20 }, 15, ArticleCellParts::kDarkText, "投票"));
    contentView()->addSubview(m_line);
    contentView()->addSubview(m_badge);
}

void VoteHeaderCell::apply(const ArticleVoteLayout::HeaderRow& row)
{
    // Both flags are written on every call, or a reused cell would keep the previous row's state.
    m_line->setHidden(!row.badge);
    m_badge->setHidden(!row.badge);
}
