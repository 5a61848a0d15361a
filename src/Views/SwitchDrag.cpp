/*
 * Works out where a dragged switch's buttons go and whether it flips, keeping no state: the sign
 * of t gives the direction, and t plus last gives the distance.
 */
#include "Views/SwitchDrag.h"

#include <cmath>

namespace {

// The comparison is exact, so a rest value other than 0 or Travel makes every drag ignored.
bool leftward(double rest, double t) { return t < 0 && rest == SwitchDrag::Travel; }
bool rightward(double rest, double t) { return t > 0 && rest == 0; }

}

SwitchDrag::Step SwitchDrag::moved(double rest, double t, double last)
{
    const double total = t + last;
    if (leftward(rest, t))
        return { 0.0, false };
    if (rightward(rest, t))
        return { std::fabs(total) > Travel ? Travel : total, false };
    return {};
}

SwitchDrag::Step SwitchDrag::lifted(double rest, double t, double last)
{
    const double total = std::fabs(t + last);
    if (leftward(rest, t))
        return total >= Travel / 3 ? Step { 0.0, true } : Step { Travel, false };
    if (rightward(rest, t))
        return total >= Travel / 2 ? Step { Travel, true } : Step { 0.0, false };
    return {};
}
