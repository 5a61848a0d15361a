#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class PaperAreaEntity;
class PaperTwoAreaDelegate;

namespace ui {
class Button;
class ImageView;
class Label;
}

// The rows of the printed paper's list form, each on a white box inside the list's margins of
// 10 points. A newly made cell has the list's background and no selection style.
namespace paperlist {

// The content background of every row of the list.
ui::Color rowBackground();
// A white box with grey lines at both sides (and, `bottomLine`, along its bottom) in `parent`.
void addBox(ui::View& parent, ui::Rect box, bool bottomLine);
// A bold 18-point label of any number of lines, for an area's title.
std::shared_ptr<ui::Label> titleLabel(ui::Rect frame);
// An untitled button over an area, darkened while pressed.
std::shared_ptr<ui::Button> areaButton(ui::Rect frame);

}

// The edition's first article: its picture over its title, or the title alone without a picture.
class PaperWindowTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuse = "CellWindow";
    explicit PaperWindowTableViewCell(double width);
    void fill(const PaperAreaEntity& area);
    void setHighlighted(bool highlighted, bool animated = false) override;

    std::shared_ptr<ui::View> backgroungView;
    std::shared_ptr<ui::ImageView> picImageView;
    std::shared_ptr<ui::Label> titleLabel;
};

// Two articles side by side, each a button.
class PaperTwoAreaTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuse = "CellTwoRow";
    explicit PaperTwoAreaTableViewCell(double width);
    void fill(std::shared_ptr<PaperAreaEntity> left, std::shared_ptr<PaperAreaEntity> right, std::weak_ptr<PaperTwoAreaDelegate> delegate);

    std::shared_ptr<ui::Label> oneLabel;
    std::shared_ptr<ui::Label> twolabel;
    std::shared_ptr<ui::Button> oneButton;
    std::shared_ptr<ui::Button> twoButton;
    std::shared_ptr<PaperAreaEntity> leftEntity;
    std::shared_ptr<PaperAreaEntity> rightEntity;
    std::weak_ptr<PaperTwoAreaDelegate> delegate;
};

// The last article of an edition with an even count, alone across the row.
class PaperOneAreaTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuse = "CellOneRow";
    explicit PaperOneAreaTableViewCell(double width);
    void fill(std::shared_ptr<PaperAreaEntity> area, std::weak_ptr<PaperTwoAreaDelegate> delegate);

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> actionButton;
    std::shared_ptr<PaperAreaEntity> showEnitty;
    std::weak_ptr<PaperTwoAreaDelegate> delegate;
};
