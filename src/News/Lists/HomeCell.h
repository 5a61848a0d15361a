#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <vector>

class ColorLabel;
class HorizonLine;
namespace NewsRowLayout { struct OnePictureRow; }
namespace ui { class ImageView; class Label; }

// The one-picture row: a picture at the left, the title beside it, a corner tag, and a line of
// date, comment and like marks. The marks' frames and the row's height, where the bottom line
// stands, come from NewsRowLayout::onePictureRow; the picture, title and tag sit where this cell
// puts them in a row 87 high.
class HomeCell : public ui::TableViewCell {
public:
    explicit HomeCell(std::string reuseIdentifier = "CellOne");

    std::shared_ptr<ui::ImageView> image1;
    std::shared_ptr<ui::Label> titleView;
    std::shared_ptr<ColorLabel> colorTitleLabel;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::ImageView> tagImgView;
    std::shared_ptr<ui::ImageView> dateImg;
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::ImageView> cmtImgView;
    std::shared_ptr<ui::Label> cmtLabel;
    std::shared_ptr<ui::ImageView> goodImgView;
    std::shared_ptr<ui::Label> goodLabel;
    std::shared_ptr<HorizonLine> line;
    bool isCollect { false };

    void loadThumbImg(const std::vector<std::string>& addresses);
    // Text only: no picture, the title across the row.
    void longScale();
    void sethasReaded(bool read);
    void setTagPlace(int) { }
    void setHighlighted(bool highlighted, bool animated = false) override;

    // Fills the row from its model: picture or text-only layout, tag, title (plain or with the
    // search keyword), date text and marks.
    void apply(const NewsRowLayout::OnePictureRow& row, const std::string& thumb, const std::string& date,
        bool fromSearch, const std::string& query, bool read);
};
