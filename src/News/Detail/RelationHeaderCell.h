#pragma once

#include "platform/ui/TableViewCell.h"

// The "相关新闻" band above an article's related articles: grey, with its icon and its name.
class RelationHeaderCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cellidrh";

    RelationHeaderCell();
};
