/*
 * Declares a reusable table row whose views are made in the constructor and refilled by fill.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class ColorLabel;
class NewsUnit;
namespace ui { class ImageView; class Label; }

// The period-style row, 87 high: title, relative time and a picture on a card.
class TurethCell : public ui::TableViewCell {
public:
    explicit TurethCell(std::string reuseIdentifier = "CellREAL");

    std::shared_ptr<ui::Label> titleView;
    std::shared_ptr<ColorLabel> colorTitleLabel;
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Label> periodNumLabel;
    std::shared_ptr<ui::ImageView> rightImageView;
    std::string picUrl;

    // Can be called again on the same row: title, date, picture and read colour are replaced each
    // time.
    void fill(const NewsUnit& item, bool fromSearch, const std::string& query, bool read);
    void sethasReaded(bool read);
};
