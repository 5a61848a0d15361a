#pragma once

#include <string>

namespace ui {

// A font by family, size in points and weight. An empty family is the system font.
struct Font {
    std::string familyName;
    double size { 17 };
    bool bold { false };

    bool operator==(const Font&) const = default;

    static Font systemFont(double size) { return { {}, size, false }; }
    static Font boldSystemFont(double size) { return { {}, size, true }; }
};

}
