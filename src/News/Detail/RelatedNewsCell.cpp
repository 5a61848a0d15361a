/*
 * Fills the inherited list row from a related article and then hides the marks that do not belong
 * here.
 */
#include "News/Detail/RelatedNewsCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

RelatedNewsCell::RelatedNewsCell()
    : HomeCell(kIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void RelatedNewsCell::apply(const ArticleLayout::RelationRow& related, bool read)
{
    HomeCell::apply(related.row, related.thumb, related.dateText, false, "", read);
    goodImgView->setHidden(true);
    goodLabel->setHidden(true);
    // Set both ways, so a reused cell regains it.
    dateImg->setHidden(related.row.tagMode);
}
