#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// A font by family, size in points and weight. An empty family is the system font.
//
// Every family is drawn with one of two installed faces pinned by resources/fonts.conf (Debian's
// fonts-noto-cjk), so that text looks and measures the same on every machine: the system font,
// "Helvetica", "Helvetica Neue" and any family we do not know map to the sans face, "Georgia" to
// the serif face. Bold picks the bold weight of the same face.
struct Font {
    std::string familyName;
    double size { 17 };
    bool bold { false };

    bool operator==(const Font&) const = default;

    static Font systemFont(double size) { return { {}, size, false }; }
    static Font boldSystemFont(double size) { return { {}, size, true }; }
    // A font by the platform's full name: "Helvetica", "Helvetica Bold", "Helvetica-Bold",
    // "HelveticaNeue", "Helvetica Neue", "HelveticaNeue-Bold", "Georgia", "Georgia-Bold". A
    // trailing "Bold" (after a space or a hyphen) sets the weight; the rest names the family.
    static Font named(std::string_view name, double size);

    // The installed family this font is drawn with ("Noto Sans CJK SC" or "Noto Serif CJK SC").
    std::string installedFamily() const;
    bool isSerif() const;

    // The height of one line of text in this font, as the current text measurer gives it.
    double lineHeight() const;
};

struct FontHash {
    size_t operator()(const Font& font) const;
};

}
