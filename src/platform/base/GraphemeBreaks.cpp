/*
 * Finds where a UTF-16 text can be cut without splitting a user-perceived character. The
 * constructor opens one ICU iterator, and the queries move it, so threads must not share an object
 * without a lock. Without an iterator, the queries only keep surrogate pairs whole.
 */
#include "platform/base/GraphemeBreaks.h"

#include <unicode/ubrk.h>

#include <cstdint>

namespace base {

namespace {

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}

void GraphemeBreaks::Close::operator()(UBreakIterator* iterator) const
{
    ubrk_close(iterator);
}

GraphemeBreaks::GraphemeBreaks(std::u16string_view units)
    : units_(units)
{
    // ICU takes the length as a 32-bit number; a longer text leaves the iterator null.
    if (units.size() > static_cast<size_t>(INT32_MAX))
        return;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* iterator = ubrk_open(UBRK_CHARACTER, "", units.data(), static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) {
        if (iterator)
            ubrk_close(iterator);
        return;
    }
    iterator_.reset(iterator);
}

GraphemeBreaks::~GraphemeBreaks() = default;

bool GraphemeBreaks::isBoundary(size_t index)
{
    // Settles both ends first, so that index - 1 and index below are valid units.
    if (index == 0 || index >= units_.size())
        return index == 0 || index == units_.size();
    if (!iterator_)
        return !(isHighSurrogate(units_[index - 1]) && isLowSurrogate(units_[index]));
    return ubrk_isBoundary(iterator_.get(), static_cast<int32_t>(index)) != 0;
}

size_t GraphemeBreaks::atOrBefore(size_t index)
{
    if (index >= units_.size())
        return units_.size();
    // An index that is no boundary is then the second half of a pair, so its start is one unit
    // back.
    if (!iterator_)
        return isBoundary(index) ? index : index - 1;
    // The boundary before the first one after index. (ubrk_preceding would not do: it first
    // moves an index inside a pair back to the pair's start.)
    ubrk_following(iterator_.get(), static_cast<int32_t>(index));
    // With boundaries 0, 2 and 3, index 1 moves to 2 and back to 0; index 2 moves to 3 and back to
    // 2.
    int32_t boundary = ubrk_previous(iterator_.get());
    return boundary == UBRK_DONE ? 0 : static_cast<size_t>(boundary);
}

size_t GraphemeBreaks::after(size_t index)
{
    if (index >= units_.size())
        return units_.size();
    // The end is a boundary, so index + 2 never passes it.
    if (!iterator_)
        return isBoundary(index + 1) ? index + 1 : index + 2;
    int32_t boundary = ubrk_following(iterator_.get(), static_cast<int32_t>(index));
    return boundary == UBRK_DONE ? units_.size() : static_cast<size_t>(boundary);
}

}
