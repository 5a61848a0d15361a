/*
 * Checks UTF-8 only after decoding, since one character may span several escapes, as in "%C3%A9".
 */
#include "platform/net/UrlText.h"

#include "platform/base/Text.h"

namespace net {

std::string UrlText::decoded(std::string_view text)
{
    std::string bytes = base::Text::replacePercentEscapes(text);
    return base::Text::isValidUtf8(bytes) ? bytes : std::string(text);
}

}
