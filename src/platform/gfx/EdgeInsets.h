#pragma once

namespace ui {

// Distances inwards from each edge of a rectangle (negative values grow it).
struct EdgeInsets {
    double top { 0 };
    double left { 0 };
    double bottom { 0 };
    double right { 0 };

    bool operator==(const EdgeInsets&) const = default;
};

}
