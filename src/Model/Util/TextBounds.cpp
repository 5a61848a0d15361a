#include "Model/Util/TextBounds.h"

#include "Model/Util/SystemUtils.h"
#include "platform/base/Text.h"

namespace TextBounds {

std::string shown(std::string_view text, size_t characters)
{
    // A unit takes at least one byte: a text of no more bytes than the bound is within it. Else
    // two units past the bound tell whether it goes beyond, without counting the rest.
    if (text.size() <= characters)
        return std::string(text);
    const std::string head = base::Text::cut(text, characters + 2);
    if (base::Text::length(head) <= characters)
        return std::string(text);
    return base::Text::cut(head, characters) + "…";
}

}

double TextBounds::heightShown(std::string_view text, const ui::Font& font, double width, size_t characters)
{
    return SystemUtils::heightForString_withFont_withWidth(shown(text, characters), font, width);
}
