#include "Model/Util/NSStringCut.h"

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
    const size_t limit = static_cast<size_t>(n);
    std::u16string_view rest = units;
    // A loop rather than recursion, so that a long text with a small limit cannot exhaust the stack.
    while (rest.size() > limit) {
        size_t cut = limit;
        for (size_t i = limit; i >= 1; --i) {
            if (rest[i] == u'\n' || rest[i] == u'\r') {
                cut = i;
                break;
            }
        }
        const bool splitsPair = rest[cut - 1] >= 0xD800 && rest[cut - 1] <= 0xDBFF;
        if (cut == limit && splitsPair)
            cut = cut > 1 ? cut - 1 : 2;
        resultArray.push_back(Text::fromUtf16(rest.substr(0, cut)));
        rest.remove_prefix(cut);
    }
    resultArray.push_back(Text::fromUtf16(rest));
}
