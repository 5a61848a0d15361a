/*
 * Turns platform font names into a family and a weight, picks the installed face for a family, and
 * hashes fonts for use as keys. Line heights are not stored here but asked of the current text
 * measurer at each call.
 */
#include "platform/gfx/Font.h"

#include "platform/base/Text.h"
#include "platform/gfx/TextMeasurer.h"

#include <functional>

namespace ui {

namespace {

constexpr const char* sansFamily = "Noto Sans CJK SC";
constexpr const char* serifFamily = "Noto Serif CJK SC";

// Lower-case letters only, so that "HelveticaNeue", "Helvetica Neue" and "helvetica-neue" agree.
std::string letterKey(std::string_view name)
{
    std::string key;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            key += char(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            key += c;
    }
    return key;
}

}

Font Font::named(std::string_view name, double size)
{
    std::string family = base::Text::trim(name);
    bool bold = false;
    for (std::string_view suffix : { "-Bold", " Bold", "-bold", " bold" }) {
        if (base::Text::hasSuffix(family, suffix)) {
            // "HelveticaNeue-Bold" becomes "HelveticaNeue" with bold set; the spelling is then
            // unified below, so that it equals the font named "Helvetica Neue Bold" of the same
            // size.
            family.erase(family.size() - suffix.size());
            bold = true;
            break;
        }
    }
    std::string key = letterKey(family);
    if (key == "helveticaneue")
        family = "Helvetica Neue";
    return { family, size, bold };
}

bool Font::isSerif() const
{
    std::string key = letterKey(familyName);
    // The whole key must match: "Georgia Pro" gives "georgiapro" and so takes the sans face.
    return key == "georgia" || key == "serif";
}

std::string Font::installedFamily() const
{
    return isSerif() ? serifFamily : sansFamily;
}

double Font::lineHeight() const
{
    return TextMeasurer::current().lineHeight(*this);
}

size_t FontHash::operator()(const Font& font) const
{
    // Uses the same three fields as ==, so equal fonts hash alike.
    size_t h = std::hash<std::string> {}(font.familyName);
    h ^= std::hash<double> {}(font.size) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ (font.bold ? 0x51ed27 : 0);
}

}
