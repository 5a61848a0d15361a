#pragma once

#include "platform/services/ShareClient.h"

#include <vector>

namespace testsupport {

// A share client whose shares, share sheets and follows wait until the test answers them.
class RecordingShareClient final : public services::ShareClient {
public:
    const std::vector<Request>& pending() const { return m_pending; }

    // Answers the oldest waiting request with the result (for a share sheet, the result names the
    // platform the reader chose); its completion runs later on the main run loop. False when
    // nothing waits.
    bool answer(services::ShareResult result)
    {
        if (m_pending.empty())
            return false;
        Completion completion = std::move(m_completions.front());
        m_pending.erase(m_pending.begin());
        m_completions.erase(m_completions.begin());
        deliver(std::move(completion), std::move(result));
        return true;
    }

protected:
    void send(Request request, Completion completion) override
    {
        m_pending.push_back(std::move(request));
        m_completions.push_back(std::move(completion));
    }

private:
    std::vector<Request> m_pending;
    std::vector<Completion> m_completions; // beside m_pending, in the same order
};

}
