#include "News/Lists/ItemTarget.h"

#include "platform/base/Text.h"

#include <cctype>

namespace ItemRouting {

std::optional<int32_t> readId(const std::string& funcstr)
{
    size_t at = 0;
    while (at < funcstr.size() && std::isspace(static_cast<unsigned char>(funcstr[at])))
        ++at;
    if (at < funcstr.size() && (funcstr[at] == '+' || funcstr[at] == '-'))
        ++at;
    if (at >= funcstr.size() || !std::isdigit(static_cast<unsigned char>(funcstr[at])))
        return std::nullopt;
    return base::Text::intValue(funcstr);
}

}
