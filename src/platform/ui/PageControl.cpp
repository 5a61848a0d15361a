/*
 * Keeps one round subview per page and recolours them all whenever the count, the current page, a
 * tint or the hiding flag changes. The subview list itself is the list of dots: index i is page i,
 * so no other subview may be added. Positions are set in layoutSubviews alone, which a new count
 * asks for. A tap passes through endTracking to setCurrentPage and is then reported; a page set in
 * code sends no action.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

PageControl::PageControl() = default;

PageControl::PageControl(Rect frame)
    : Control(frame)
{
}

void PageControl::setNumberOfPages(int count)
{
    m_numberOfPages = std::max(0, count);
    while (int(subviews().size()) > m_numberOfPages)
        subviews().back()->removeFromSuperview();
    while (int(subviews().size()) < m_numberOfPages) {
        auto dot = std::make_shared<View>(Rect(0, 0, dotSize, dotSize));
        dot->layer().setCornerRadius(dotSize / 2);
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
    }
    // Going from five pages to three while on page 4 leaves page 2. Without pages the inner max
    // keeps the upper bound at 0, since std::clamp needs bounds in order.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, m_numberOfPages - 1));
    updateDots();
    setNeedsLayout();
}

void PageControl::setCurrentPage(int page)
{
    m_currentPage = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
    updateDots();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateDots();
}

void PageControl::setPageIndicatorTintColor(Color color)
{
    m_pageIndicatorTintColor = color;
    updateDots();
}

void PageControl::setCurrentPageIndicatorTintColor(Color color)
{
    m_currentPageIndicatorTintColor = color;
    updateDots();
}

void PageControl::updateDots()
{
    const auto& dots = subviews();
    bool hideAll = m_hidesForSinglePage && m_numberOfPages <= 1;
    for (size_t i = 0; i < dots.size(); ++i) {
        dots[i]->setBackgroundColor(int(i) == m_currentPage ? m_currentPageIndicatorTintColor : m_pageIndicatorTintColor);
        dots[i]->setHidden(hideAll);
    }
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int count)
{
    if (count <= 0)
        return { 0, 37 };
    // One gap fewer than dots: three pages need 3 * 7 + 2 * 9 = 39.
    return { count * dotSize + (count - 1) * dotSpacing, 37 };
}

Size PageControl::sizeThatFits(Size) const
{
    return sizeForNumberOfPages(m_numberOfPages);
}

void PageControl::layoutSubviews()
{
    Rect b = bounds();
    double x = b.midX() - sizeForNumberOfPages(m_numberOfPages).width / 2;
    for (const auto& dot : subviews()) {
        dot->setFrame({ x, b.midY() - dotSize / 2, dotSize, dotSize });
        x += dotSize + dotSpacing;
    }
}

void PageControl::endTracking(Point point)
{
    if (!pointInside(point) || m_numberOfPages == 0)
        return;
    // The centre of the current dot, with the row placed as in layoutSubviews.
    double currentX = bounds().midX() - sizeForNumberOfPages(m_numberOfPages).width / 2
        + m_currentPage * (dotSize + dotSpacing) + dotSize / 2;
    int page = std::clamp(point.x < currentX ? m_currentPage - 1 : m_currentPage + 1, 0, m_numberOfPages - 1);
    // At either end the clamp gives the current page back, and no action is sent.
    if (page == m_currentPage)
        return;
    setCurrentPage(page);
    sendActions(ControlEvent::ValueChanged);
}

}
