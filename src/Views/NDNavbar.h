#pragma once

#include "Views/NavBar.h"

// The slide-in top bar as it stands; nothing sends setUp, which does nothing.
class NDNavbar : public NavBar {
public:
    using NavBar::NavBar;
    void setUp() { }
};
