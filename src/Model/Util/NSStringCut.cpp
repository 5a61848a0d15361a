#include "Model/Util/NSStringCut.h"

#include "platform/base/GraphemeBreaks.h"
#include "platform/base/Text.h"

using base::Text;

const std::vector<std::string>& NSStringCut::String_totalNum(std::string_view text, int n)
{
    resultArray.clear();
    cutString_totalNumber(text, n);
    return resultArray;
}

void NSStringCut::cutString_totalNumber(std::string_view text, int n)
{
    if (n < 1) {
        resultArray.emplace_back(text);
        return;
    }
    const std::u16string units = Text::toUtf16(text);
    base::GraphemeBreaks breaks(units);
    const size_t limit = static_cast<size_t>(n);
    size_t start = 0;
    // A loop rather than recursion, so that a long text with a small limit cannot exhaust the stack.
    while (units.size() - start > limit) {
        // The last line break at relative index n down to 1 that begins a character.
        size_t cut = 0;
        for (size_t i = start + limit; i > start; --i) {
            if ((units[i] == u'\n' || units[i] == u'\r') && breaks.isBoundary(i)) {
                cut = i;
                break;
            }
        }
        if (cut == 0) {
            cut = breaks.atOrBefore(start + limit);
            if (cut == start)
                cut = breaks.after(start); // one character longer than n is a piece of its own
        }
        resultArray.push_back(Text::fromUtf16(std::u16string_view(units).substr(start, cut - start)));
        start = cut;
    }
    // The rest, unless the last cut took the whole text: an empty text is one empty piece.
    if (start < units.size() || start == 0)
        resultArray.push_back(Text::fromUtf16(std::u16string_view(units).substr(start)));
}
