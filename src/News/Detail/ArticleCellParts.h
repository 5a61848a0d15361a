#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The looks the article's own rows share.
namespace ArticleCellParts {

inline const ui::Color kGreyText = ui::Color::fromRGB255(180, 180, 180);
inline const ui::Color kDarkText = ui::Color::fromRGB255(77, 77, 77);
inline const ui::Color kLine = ui::Color::fromRGB255(226, 226, 226);
inline const ui::Color kRed = ui::Color::fromRGB255(244, 0, 0);
inline const ui::Color kBlue = ui::Color::fromRGB255(0, 152, 226);

// A clear label of the system font at `size`.
std::shared_ptr<ui::Label> label(ui::Rect frame, double size, ui::Color colour, std::string text = {});
// The grey band, 300 wide and 34 high, that heads the hot comments and the related articles.
std::shared_ptr<ui::View> headBand();
// No selection look and a clear background, as the article's rows have.
void plain(ui::TableViewCell& cell);

// A free cell of the class from the table's pool (by its kIdentifier), or a new one.
template <class Cell>
std::shared_ptr<Cell> reused(ui::TableView& table)
{
    if (auto free = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(Cell::kIdentifier)))
        return free;
    return std::make_shared<Cell>();
}

}
