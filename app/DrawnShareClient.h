#pragma once

#include "platform/services/ShareClient.h"
#include "platform/services/ShareSheet.h"

#include <memory>
#include <utility>
#include <vector>

namespace walkpart {

// A share client that stands in for the phone's share service, in the walks and in the desktop
// window: a share sheet is drawn over the window with its platforms and items, and the platform
// the reader taps there answers with `answer` (a share to one platform answers at once). No
// platform is reached.
class DrawnShareClient final : public services::ShareClient {
public:
    std::vector<Request> sheets;
    std::shared_ptr<services::ShareSheet> sheet; // the last sheet drawn
    services::ShareState answer = services::ShareState::Success;

protected:
    void send(Request request, Completion completion) override
    {
        sheets.push_back(request);
        const services::ShareState state = answer;
        if (request.kind != Request::Kind::ShareSheet) {
            deliver(std::move(completion), { request.platform, state, 0, {} });
            return;
        }
        auto shared = std::make_shared<Completion>(std::move(completion));
        sheet = services::ShareSheet::show(
            request, sheetPlatforms(request),
            [shared, state](int platform) { deliver(*shared, { platform, state, 0, {} }); },
            [shared] { deliver(*shared, { 0, services::ShareState::Cancel, 0, {} }); });
    }
};

}
