#pragma once

#include "Model/Request/HttpGetDataDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Records what a request tells its delegate, in order, with the request's code and error text at
// that moment. A test that needs more of the request at each call overrides `recorded`.
//
//     auto delegate = std::make_shared<testsupport::RecordingDelegate>();
//     request->delegate = delegate;
//     ... the request ends ...
//     EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
class RecordingDelegate : public HttpGetDataDelegate {
public:
    struct Call {
        bool finished; // getdataDidFinished rather than getdataDidFailed
        int32_t resultCode;
        std::string errorMsg;
        const HttpBase* request; // to compare with; the record does not keep the request alive
    };
    std::vector<Call> calls;

    // One entry per call: true for getdataDidFinished, false for getdataDidFailed.
    std::vector<bool> outcomes() const;

    void getdataDidFinished(const std::shared_ptr<HttpBase>& request) override;
    void getdataDidFailed(const std::shared_ptr<HttpBase>& request) override;

protected:
    // Runs after each call has been added to `calls`.
    virtual void recorded(const std::shared_ptr<HttpBase>&) { }

private:
    void record(bool finished, const std::shared_ptr<HttpBase>& request);
};

}
