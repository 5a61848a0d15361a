#pragma once

#include "News/Detail/ArticleLayout.h"
#include "News/Lists/HomeCell.h"

// A related article under an article: the lists' one-picture row without the like mark, its date
// and comment marks gone under a text tag.
class RelatedNewsCell : public HomeCell {
public:
    static constexpr const char* kIdentifier = "CellOne";

    RelatedNewsCell();

    void apply(const ArticleLayout::RelationRow& related, bool read);
};
