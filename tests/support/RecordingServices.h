#pragma once

#include "support/RecordingAccelerationClient.h"
#include "support/RecordingAnalyticsClient.h"
#include "support/RecordingPushClient.h"
#include "support/RecordingShareClient.h"

#include <memory>

namespace testsupport {

// Recording service clients installed in the current process context on construction. A test
// that relaunches makes a new set for the new process, as a real process starts with fresh clients.
struct RecordingServices {
    RecordingServices();

    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    std::shared_ptr<RecordingShareClient> share = std::make_shared<RecordingShareClient>();
    std::shared_ptr<RecordingPushClient> push = std::make_shared<RecordingPushClient>();
    std::shared_ptr<RecordingAccelerationClient> acceleration = std::make_shared<RecordingAccelerationClient>();
};

}
