#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class NewsUnit;
namespace TopicLayout {
struct TimelineRow;
}
namespace ui {
class ImageView;
class Label;
}

// A timeline item: its time at the left of a vertical line with a dot, the title, and a picture
// and abstract or the abstract alone, over a separator. Frames come from TopicLayout::timelineRow.
class SubjectTimelineTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellID7";

    SubjectTimelineTableViewCell();

    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::View> leftLine;
    std::shared_ptr<ui::View> dotView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> thumbView;
    std::shared_ptr<ui::Label> descLabel;
    std::shared_ptr<ui::View> bottomLineView;

    void apply(const NewsUnit& item, const TopicLayout::TimelineRow& row);
    void setHighlighted(bool highlighted, bool animated = false) override;
};
