#include "platform/ui/MemoryWarnings.h"

#include "platform/base/MemoryFootprint.h"
#include "platform/ui/Application.h"

#include <memory>

namespace ui {

bool MemoryWarnings::Crossings::warnsAt(uint64_t footprintBytes)
{
    if (footprintBytes < m_bound - m_bound / 10)
        m_armed = true;
    if (footprintBytes <= m_bound || !m_armed)
        return false;
    m_armed = false;
    return true;
}

MemoryWarnings::MemoryWarnings(uint64_t boundBytes, double intervalSeconds)
    : m_sampler(intervalSeconds > 0 ? intervalSeconds : DefaultInterval,
          [this, crossings = std::make_shared<Crossings>(boundBytes), loop = base::RunLoop::mainShared()](const base::MemoryUse& use) {
              // Only the sampler's thread runs this, and it is stopped before m_posted goes.
              if (crossings->warnsAt(use.footprintBytes()))
                  m_posted = loop->post([] { Application::shared().didReceiveMemoryWarning(); });
          })
{
}

MemoryWarnings::~MemoryWarnings()
{
    m_sampler.stop();
    m_posted.cancel();
}

}
