#pragma once

#include "platform/services/AccelerationClient.h"

namespace testsupport {

// An acceleration client that counts how often the app woke it.
class RecordingAccelerationClient final : public services::AccelerationClient {
public:
    void activate() override
    {
        ++m_activations;
        AccelerationClient::activate();
    }
    int activationCount() const { return m_activations; }

private:
    int m_activations = 0;
};

}
