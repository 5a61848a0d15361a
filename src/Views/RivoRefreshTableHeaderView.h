#pragma once

#include "Views/RivoRefreshView.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// The pull-down header that sits above a list's content: pulled past its threshold and let go,
// it holds the content down and asks its delegate to reload. Its owner forwards the scroll
// view's events to it and reports the end of the load.
class RivoRefreshTableHeaderView : public RivoRefreshView {
public:
    // Lays its parts out from the frame's bottom edge.
    explicit RivoRefreshTableHeaderView(ui::Rect frame);

    bool hasSearchBar() const { return m_hasSearchBar; }
    void setHasSearchBar(bool hasSearchBar) { m_hasSearchBar = hasSearchBar; }

    void setState(int state) override;
    // Shows and stores the delegate's last-update time; without one the label stays empty.
    void refreshLastUpdatedDate();
    // Recolour both labels, or show another arrow picture; neither value is kept.
    void setTextColor(ui::Color color);
    void setArrowColor(const std::string& imageName);

    void rivoRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void rivoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void rivoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    const std::shared_ptr<ui::ImageView>& arrowImage() const { return m_arrowImage; }

    static constexpr double ArrowTurnDuration = 0.18;

private:
    bool inSearchMode() const { return PullRefreshRules::searchMode(m_hasSearchBar); }

    // The arrow, turned by half a turn while armed.
    std::shared_ptr<ui::ImageView> m_arrowImage;
    bool m_hasSearchBar { false };
};
