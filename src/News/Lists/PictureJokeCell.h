/*
 * Declares a reusable table cell whose views, picture URL and backing height are public, so code
 * outside the class can reach them; the height stays 0 until something sets it.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class NewsUnit;
namespace ui { class ImageView; class Label; }

// The picture-style row, 220 high: the title over a framed picture.
class PictureJokeCell : public ui::TableViewCell {
public:
    explicit PictureJokeCell(std::string reuseIdentifier = "CellJOKE");

    std::shared_ptr<ui::Label> contentLabel;
    std::shared_ptr<ui::ImageView> picImageView;
    std::shared_ptr<ui::View> backview;
    std::string picUrl;
    double backviewHeight { 0 };

    void fill(const NewsUnit& item);
};
