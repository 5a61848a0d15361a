// The topic page's enrolment row: the form of the topic's first style-9 block.

#include "Special/SpecialViewController.h"

#include "Model/Entity/SpecialType.h"
#include "Special/EnrollFormView.h"
#include "Special/TopicLayout.h"
#include "platform/ui/TableView.h"

namespace {

// Only the topic's first style-9 block gets a form; another shows an empty row.
std::shared_ptr<SpecialType> formBlock(const std::vector<std::shared_ptr<SpecialType>>& blocks)
{
    for (const auto& block : blocks) {
        if (block && block->style == TopicLayout::Enrolment)
            return block;
    }
    return nullptr;
}

}

// False until the form has been created by styleEnrollCell(), so a row measured before that gets
// the height of an unsent form.
bool SpecialViewController::hasSign() const
{
    return m_enrollForm && m_enrollForm->hasSign();
}

std::shared_ptr<ui::TableViewCell> SpecialViewController::styleEnrollCell(ui::TableView& table, const std::shared_ptr<SpecialType>& block)
{
    auto cell = contentCell(table, "CellId_enroll", ui::Color::whiteColor());
    // Blocks are compared by pointer, so a second style-9 block with equal contents still gets the
    // empty cell.
    if (!block || block != formBlock(sectionArray()))
        return cell;
    // The form is created once and belongs to the page, not to the cell. Each later call shows the
    // block in the same form and moves it into the cell at hand.
    if (!m_enrollForm) {
        auto page = std::static_pointer_cast<SpecialViewController>(shared_from_this());
        std::weak_ptr<SpecialViewController> weak = page;
        // The page owns the form and the form holds this callback, so a strong pointer here would
        // keep both alive for good.
        m_enrollForm = EnrollFormView::create(page, topicId(), [weak] {
            if (auto shown = weak.lock())
                shown->reloadData();
        });
    }
    m_enrollForm->show(block);
    cell->contentView()->addSubview(m_enrollForm);
    return cell;
}

double SpecialViewController::enrollRowHeight(const SpecialType& block) const
{
    // Compared by address: the caller must pass the object held in sectionArray(), since a copy
    // would never count as the block with the form.
    const bool withForm = &block == formBlock(sectionArray()).get();
    return TopicLayout::enrolmentRowHeight(block, withForm && hasSign());
}
