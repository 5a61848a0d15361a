#pragma once

#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one highlighted. Each dot is a subview (7 × 7,
// round, 16 pt apart, the row centred). A tap left of the current dot goes back one page, right
// of it forward one, and sends ValueChanged.
class PageControl : public Control {
public:
    static constexpr double dotSize = 7;
    static constexpr double dotSpacing = 9;

    PageControl();
    explicit PageControl(Rect frame);

    int numberOfPages() const { return m_numberOfPages; }
    // Negative counts are 0; the current page stays within the pages.
    virtual void setNumberOfPages(int count);
    int currentPage() const { return m_currentPage; }
    // Clamped to the pages (0 without pages).
    virtual void setCurrentPage(int page);
    void setHidesForSinglePage(bool hides);

    void setPageIndicatorTintColor(Color color);
    Color currentPageIndicatorTintColor() const { return m_currentPageIndicatorTintColor; }
    void setCurrentPageIndicatorTintColor(Color color);

    // The size the dots of `count` pages need.
    static Size sizeForNumberOfPages(int count);
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    void endTracking(Point point) override;

private:
    void updateDots();

    int m_numberOfPages { 0 };
    int m_currentPage { 0 };
    bool m_hidesForSinglePage { false };
    Color m_pageIndicatorTintColor { Color::whiteColor().withAlpha(0.2) };
    Color m_currentPageIndicatorTintColor { Color::whiteColor() };
};

}
