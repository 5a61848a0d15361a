/*
 * Sends both callbacks through record, which adds one entry to calls and then runs the recorded
 * hook, so the two outcomes differ only in the flag.
 */
#include "support/RecordingDelegate.h"

#include "Model/Request/HttpBase.h"

namespace testsupport {

std::vector<bool> RecordingDelegate::outcomes() const
{
    std::vector<bool> list;
    for (const auto& call : calls)
        list.push_back(call.finished);
    return list;
}

void RecordingDelegate::getdataDidFinished(const std::shared_ptr<HttpBase>& request)
{
    record(true, request);
}

void RecordingDelegate::getdataDidFailed(const std::shared_ptr<HttpBase>& request)
{
    record(false, request);
}

void RecordingDelegate::record(bool finished, const std::shared_ptr<HttpBase>& request)
{
    // The request is dereferenced here, so it must not be null.
    calls.push_back({ finished, request->resultCode, request->errorMsg, request.get() });
    recorded(request);
}

}
