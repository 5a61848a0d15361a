#pragma once

#include "Model/Entity/SpecialType.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <vector>

// A block of one to five coloured tags, each an item's title (the first also its abstract when
// its layout has room). Its views come from the layout file "ColorBlockCell<n>" for n items and
// are found by tag: 101 to 105 the titles, 201 the first item's abstract, 301 to 305 the tap
// areas. A tap on area 30k calls `tapblock` with k - 1, the index its recogniser was made with.
class ColorBlockCell : public ui::TableViewCell {
public:
    static constexpr int kTitleTag = 101;
    static constexpr int kAbstractTag = 201;
    static constexpr int kTapTag = 301;

    // Registers the five layout files with the screen registry.
    static void registerLayouts();
    // The first object of layout file "ColorBlockCell<items>", reused as "BlockCell<items>"; null
    // for a count that has no layout.
    static std::shared_ptr<ColorBlockCell> load(size_t items);
    static std::string reuseIdentifierFor(size_t items);

    ColorBlockCell(size_t tags, std::string reuseIdentifier);

    std::vector<SpecialType::Item> array;
    std::function<void(int index)> tapblock;

    void setArray(std::vector<SpecialType::Item> items);
    // Gives each tap area a tap recogniser once.
    void setTap();
    // Tap area `index` (0 ...) was tapped.
    void tap(int index);

private:
    bool m_tapsSet = false;
};
