#pragma once

#include <optional>

// What a drag does to the two-state image switch (CustomSwitch), apart from the view. The
// buttons rest at translation Travel or 0; a leftward drag is followed only from Travel and a
// rightward one only from 0. T is the pan's translation plus the translation the last drag ended at.
struct SwitchDrag {
    static constexpr double Travel = 22;

    struct Step {
        // Where the buttons go; none when the move is ignored.
        std::optional<double> translation;
        // The switch changes its state (on lifting only).
        bool flip { false };
    };

    // While the finger moves: to the left the buttons go to 0 at once; to the right they follow
    // T, but not beyond Travel.
    static Step moved(double restTranslation, double panTranslation, double lastTranslation);
    // When the finger lifts: to the left |T| of at least Travel / 3 switches (to 0), less goes
    // back to Travel; to the right |T| of at least Travel / 2 switches (to Travel), less goes back to 0.
    static Step lifted(double restTranslation, double panTranslation, double lastTranslation);
};
