/*
 * Scales the next step from the measured rate of the last one, within fixed bounds.
 */
#include "Model/DB/UpkeepPace.h"

#include <algorithm>

UpkeepPace::UpkeepPace(int first, int least, int most)
    : m_size(std::clamp(first, least, most))
    , m_least(least)
    , m_most(most)
{
}

void UpkeepPace::took(int done, std::chrono::microseconds time)
{
    if (done <= 0)
        return;
    const double rate = time.count() > 0 ? double(done) / double(time.count()) : double(m_most);
    const double fits = rate * double(kStepTime.count());
    // At size 100, 100 done in 1000 microseconds would fit 500, but doubling caps it at 200.
    const double next = std::min(fits, 2.0 * double(m_size));
    m_size = int(std::clamp(next, double(m_least), double(m_most)));
}
