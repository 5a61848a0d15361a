#pragma once

#include "Shell/Base/UpdateManager.h"

#include <vector>

namespace testsupport {

// What a test of the update manager's callers reads of it: the waiters its jobs will tell.
class UpdateManagerTestApi {
public:
    explicit UpdateManagerTestApi(const UpdateManager& manager) : m_manager(manager) { }

    std::vector<UpdateManager::Completion> topForumsWaiters() const { return m_manager.m_topForumsWaiters; }

private:
    const UpdateManager& m_manager;
};

}
