/*
 * The clock is built first because the loop takes it; the loop then stays the main one until
 * destruction.
 */
#include "support/ManualLoop.h"

namespace testsupport {

ManualLoop::ManualLoop(double wallTimeAtStart)
    : m_clock(std::make_shared<base::ManualClock>(wallTimeAtStart))
    , m_loop(std::make_shared<base::RunLoop>(m_clock))
{
    base::RunLoop::setMain(m_loop);
}

ManualLoop::~ManualLoop()
{
    base::RunLoop::setMain(nullptr);
}

}
