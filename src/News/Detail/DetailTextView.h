#pragma once

#include "platform/ui/TextView.h"

#include <string>

// The text view of one piece of an article's body. It keeps the piece's markup as it was first
// styled, so that a font change styles it again from there.
class DetailTextView : public ui::TextView {
public:
    using ui::TextView::TextView;

    std::string originalString;
};
