/*
 * A width and height pair, zero by default and compared exactly, without tolerance.
 */
#pragma once

namespace ui {

struct Size {
    double width { 0 };
    double height { 0 };

    bool operator==(const Size&) const = default;
};

}
