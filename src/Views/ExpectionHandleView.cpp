/*
 * Builds the placeholder at a fixed 320 × 200 size, then gives up that arrangement once the view
 * changes superview: the picture shrinks to an empty frame and the label fills the view.
 */
#include "Views/ExpectionHandleView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The layout's size; every user gives the placeholder a frame of its own.
constexpr double LayoutWidth = 320;
constexpr double LayoutHeight = 200;

}

std::shared_ptr<ExpectionHandleView> ExpectionHandleView::instanseFromNib()
{
    auto view = std::make_shared<ExpectionHandleView>(ui::Rect { 0, 0, LayoutWidth, LayoutHeight });
    view->setBackgroundColor(ui::Color::whiteColor());
    view->m_errImg = std::make_shared<ui::ImageView>(ui::Rect { 110, 30, 100, 100 });
    view->m_errImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    view->addSubview(view->m_errImg);
    view->m_errLabel = std::make_shared<ui::Label>(ui::Rect { 0, 140, LayoutWidth, 30 });
    view->m_errLabel->setBackgroundColor(ui::Color::clearColor());
    view->m_errLabel->setFont(ui::Font::systemFont(15));
    view->m_errLabel->setTextColor(ui::Color::fromRGB255(155, 155, 155));
    view->m_errLabel->setTextAlignment(ui::TextAlignment::Center);
    // Zero sets no limit on the lines, so a long text can wrap.
    view->m_errLabel->setNumberOfLines(0);
    view->addSubview(view->m_errLabel);
    return view;
}

// The label takes the bounds of this moment, so the view's frame should be set before it is added.
// A view made by the plain constructor has neither part, hence the checks.
void ExpectionHandleView::didMoveToSuperview()
{
    if (m_errImg)
        m_errImg->setFrame({});
    if (m_errLabel)
        m_errLabel->setFrame(bounds());
}
