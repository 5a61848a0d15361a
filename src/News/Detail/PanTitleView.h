#pragma once

#include "News/Detail/DetailTitleView.h"

// The panel of a neighbouring article: its title and a "previous" or "next" tag, slid in when
// the reader pulls past the start or the end of an article.
class PanTitleView : public DetailTitleView {
public:
    static constexpr double kHeight = 118; // 98 and the status strip

    PanTitleView(ui::Rect frame, bool up);

    // The panel takes its fixed height and centres the title in it; the text is shown as given.
    void setTitle(const std::string& title) override;
    // No neighbour on this side: the end text, without the tag.
    void reachEnd();

    bool up() const { return m_up; }
    std::shared_ptr<ui::Label> tagLabel;

private:
    bool m_up;
};
