#pragma once

#include "Model/Request/HttpBase.h"
#include "support/FuzzProcess.h"

#include <memory>

namespace fuzzsupport {

// Counts what a form request reported through its reply handlers: each parse of a reply must
// end in exactly one report, a success with code 0 or a failure with another code.
struct ReplyOutcomes {
    int finished = 0;
    int failed = 0;

    static std::shared_ptr<ReplyOutcomes> listen(HttpBase& request)
    {
        auto outcomes = std::make_shared<ReplyOutcomes>();
        request.setReplyHandlers(
            outcomes, [](ReplyOutcomes& self, HttpBase&) { ++self.finished; },
            [](ReplyOutcomes& self, HttpBase&) { ++self.failed; });
        return outcomes;
    }

    // Checks the one report since the last check, and starts counting afresh.
    void checkOneReport(const HttpBase& request)
    {
        check(finished + failed == 1, "a parsed reply is reported exactly once");
        check((finished == 1) == (request.resultCode == 0), "a success and only a success has code 0");
        finished = failed = 0;
    }
};

}
