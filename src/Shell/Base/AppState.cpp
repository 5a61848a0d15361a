/*
 * Reaches the per-process state and empties its hand-over flags.
 */
#include "Shell/Base/AppState.h"

#include "platform/base/ProcessContext.h"

#include <utility>

AppState& AppState::shared()
{
    return base::ProcessContext::current().service<AppState>();
}

bool AppState::takeInfoCommit()
{
    // The old value is returned, so a second take gives false.
    return std::exchange(m_infoCommit, false);
}

bool AppState::takeReloadCategory()
{
    return std::exchange(m_reloadCategory, false);
}
