#pragma once

#include "platform/services/ShareClient.h"

#include <utility>
#include <vector>

namespace walkpart {

// A share client whose sheet waits for the walk to pick a platform, as the reader would: the
// sheet is the phone's own, drawn by its share service rather than in the app's window.
class WalkShareClient final : public services::ShareClient {
public:
    std::vector<Request> sheets;
    std::vector<Completion> completions;

    void pick(services::ShareResult result)
    {
        deliver(std::move(completions.front()), std::move(result));
        completions.erase(completions.begin());
    }

protected:
    void send(Request request, Completion completion) override
    {
        sheets.push_back(std::move(request));
        completions.push_back(std::move(completion));
    }
};

}
