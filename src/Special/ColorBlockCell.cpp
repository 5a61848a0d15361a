/*
 * Builds a table cell of coloured tiles and fills it with the titles of a topic's items. The
 * constructor lays out the views for a given tile count and marks them with tags; setArray and
 * setTap later find them by those tags alone, so both sides must keep the same numbering. The
 * layouts have to be registered before load can find them, and setArray, which also attaches the
 * tap recognisers, completes the cell. A tap runs from the tile's recogniser through tap to the
 * tapblock callback.
 */
#include "Special/ColorBlockCell.h"

#include "Model/Entity/NewsUnit.h"
#include "Special/TopicLayout.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// Picked by tile index modulo the table's length; with five colours and at most five tiles, no two
// tiles of a cell share one.
const ui::Color kTagColours[] = {
    ui::Color::fromRGB255(212, 44, 44),
    ui::Color::fromRGB255(64, 136, 204),
    ui::Color::fromRGB255(232, 145, 40),
    ui::Color::fromRGB255(76, 166, 112),
    ui::Color::fromRGB255(138, 96, 184),
};

// The tiles of each layout in a 320 pt row: the first item across the top when the layout shows
// its abstract, the others two to a row.
struct Layout {
    std::vector<ui::Rect> tiles;
    bool abstract;
};

// A count outside 1 to 4, even 0, falls through to the five-tile layout; load refuses counts
// without a layout before it gets here.
Layout layoutFor(size_t items)
{
    switch (items) {
    case 1: return { { { 5, 5, 310, 69 } }, true };
    case 2: return { { { 5, 5, 152, 85 }, { 163, 5, 152, 85 } }, false };
    case 3: return { { { 5, 5, 310, 79 }, { 5, 89, 152, 81 }, { 163, 89, 152, 81 } }, true };
    case 4: return { { { 5, 5, 152, 76 }, { 163, 5, 152, 76 }, { 5, 86, 152, 76 }, { 163, 86, 152, 76 } }, false };
    default: return { { { 5, 5, 310, 79 }, { 5, 89, 152, 75 }, { 163, 89, 152, 75 }, { 5, 169, 152, 71 }, { 163, 169, 152, 71 } }, true };
    }
}

std::shared_ptr<NewsUnit> rowOf(const SpecialType::Item& item)
{
    auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&item);
    return row ? *row : nullptr;
}

}

std::string ColorBlockCell::reuseIdentifierFor(size_t items)
{
    return "BlockCell" + std::to_string(items);
}

void ColorBlockCell::registerLayouts()
{
    // The maker captures the count by value because it runs later, when the loop variable is gone.
    for (size_t items = 1; items <= 5; ++items) {
        ui::ScreenRegistry::shared().registerViewLayout("ColorBlockCell" + std::to_string(items),
            [items] { return std::make_shared<ColorBlockCell>(items, reuseIdentifierFor(items)); });
    }
}

std::shared_ptr<ColorBlockCell> ColorBlockCell::load(size_t items)
{
    if (!TopicLayout::hasColourBlockLayout(items))
        return nullptr;
    return ui::ScreenRegistry::shared().loadViewAs<ColorBlockCell>("ColorBlockCell" + std::to_string(items)).object;
}

ColorBlockCell::ColorBlockCell(size_t tags, std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    auto& content = contentView();
    content->setBackgroundColor(ui::Color::clearColor());
    const Layout layout = layoutFor(tags);
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        const ui::Rect tile = layout.tiles[i];
        auto area = std::make_shared<ui::View>(tile);
        area->setBackgroundColor(kTagColours[i % std::size(kTagColours)]);
        area->layer().setCornerRadius(2);
        // Tile i gets tag 301 + i and its title 101 + i, so the third tile is 303 and its title
        // 103.
        area->setTag(kTapTag + int(i));
        content->addSubview(area);
        auto title = std::make_shared<ui::Label>(ui::Rect { tile.minX() + 5, tile.minY() + 5, tile.width() - 10, tile.height() - 10 });
        title->setFont(ui::Font::boldSystemFont(i == 0 && layout.abstract ? 17 : 15));
        title->setTextColor(ui::Color::whiteColor());
        title->setBackgroundColor(ui::Color::clearColor());
        // As many lines as the tile holds; a title longer than that ends with "…".
        title->setNumberOfLines(0);
        title->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
        // The label lies over the tile as its sibling, so it must let touches through to the
        // recogniser on the tile.
        title->setUserInteractionEnabled(false);
        title->setTag(kTitleTag + int(i));
        content->addSubview(title);
    }
    if (layout.abstract) {
        // Fits the first tile of the layouts with an abstract: the lowest of them ends at y 5 + 69
        // = 74, this label at 72.
        auto abstract = std::make_shared<ui::Label>(ui::Rect { 10, 42, 294, 30 });
        abstract->setFont(ui::Font::systemFont(12));
        abstract->setBackgroundColor(ui::Color::clearColor());
        abstract->setNumberOfLines(2);
        abstract->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
        abstract->setUserInteractionEnabled(false);
        abstract->setTag(kAbstractTag);
        content->addSubview(abstract);
    }
}

void ColorBlockCell::setArray(std::vector<SpecialType::Item> items)
{
    array = std::move(items);
    setTap();
    auto& content = contentView();
    // Null for an empty array or a first item that is no NewsUnit; the first title and abstract
    // are then blanked.
    auto first = array.empty() ? nullptr : rowOf(array.front());
    auto title = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kTitleTag));
    if (title)
        title->setText(first ? first->title : std::string());
    if (auto abstract = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kAbstractTag))) {
        const std::string text = first ? first->abstract : std::string();
        abstract->setTextColor(ui::Color::fromRGB255(200, 200, 200));
        abstract->setText(text);
        if (title)
            title->setFrame(TopicLayout::colourBlockTitleFrame(!text.empty()));
    }
    for (size_t i = 1; i < array.size() && i < 5; ++i) {
        auto item = rowOf(array[i]);
        if (auto label = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kTitleTag + int(i))))
            label->setText(item ? item->title : std::string());
    }
}

void ColorBlockCell::setTap()
{
    // setArray comes here again when the cell is reused; without this check recognisers would pile
    // up and one tap would call tapblock several times.
    if (m_tapsSet)
        return;
    m_tapsSet = true;
    // The tile owns the recogniser and the cell owns the tile, so a strong reference here would
    // keep the cell alive for ever. It needs a shared owner already in place, which the
    // constructor does not have yet.
    std::weak_ptr<ui::View> weak = weak_from_this();
    for (int k = 0; k < 5; ++k) {
        auto area = contentView()->viewWithTag(kTapTag + k);
        if (!area)
            continue;
        area->setUserInteractionEnabled(true);
        auto recogniser = std::make_shared<ui::TapGestureRecognizer>();
        recogniser->addTarget(this, [weak, k](ui::GestureRecognizer&) {
            if (auto cell = std::static_pointer_cast<ColorBlockCell>(weak.lock()))
                cell->tap(k);
        });
        area->addGestureRecognizer(recogniser);
    }
}

void ColorBlockCell::tap(int index)
{
    if (tapblock)
        tapblock(index);
}
