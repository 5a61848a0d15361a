#pragma once

#include "platform/gfx/Size.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HorizonLine;
namespace ui {
class ImageView;
class Label;
}

// The topic's banner row: the banner picture, the abstract under it once the picture is in, and a
// line along the bottom. It is filled once, when it is made; `onPicture` hears the picture's size
// so that the page can size the row (TopicLayout::bannerRow) and draw the list again.
class SpecialTopCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellBanner";

    SpecialTopCell();

    std::shared_ptr<ui::ImageView> imgview;
    std::shared_ptr<ui::Label> abstractLabel;
    std::shared_ptr<HorizonLine> line;

    std::function<void(ui::Size)> onPicture;

    // Loads the banner (placeholder "专题顶等待") and keeps `abstract` for when it arrives.
    void load(const std::string& address, const std::string& abstract);
    void layoutSubviews() override;

private:
    std::string m_abstract;
    std::optional<ui::Size> m_picture;
};
