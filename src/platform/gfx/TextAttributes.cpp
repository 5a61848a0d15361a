/*
 * Layers one set of text attributes over another. An attribute set in the second replaces the
 * first's whole value, so paragraph styles are not blended field by field.
 */
#include "platform/gfx/TextAttributes.h"

namespace ui {

TextAttributes TextAttributes::mergedWith(const TextAttributes& other) const
{
    TextAttributes merged = *this;
    if (other.font)
        merged.font = other.font;
    if (other.foregroundColor)
        merged.foregroundColor = other.foregroundColor;
    if (other.kern)
        merged.kern = other.kern;
    if (other.link)
        merged.link = other.link;
    if (other.paragraphStyle)
        merged.paragraphStyle = other.paragraphStyle;
    return merged;
}

}
