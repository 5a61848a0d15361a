/*
 * Registers each client under its base service type, so code that asks for services::ShareClient
 * reaches the recorder; the member initializers have made the clients before the constructor body
 * runs.
 */
#include "support/RecordingServices.h"

#include "platform/base/ProcessContext.h"

namespace testsupport {

RecordingServices::RecordingServices()
{
    auto& context = base::ProcessContext::current();
    context.install<services::AnalyticsClient>(analytics);
    context.install<services::ShareClient>(share);
    context.install<services::PushClient>(push);
    context.install<services::AccelerationClient>(acceleration);
}

}
